// Shaders by name, as far as headless code sees them: the properties a material of that shader
// has. Property names map to process-wide ids.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector4.h"
#include "platform/object/Object.h"
#include "platform/render/Texture.h"

namespace engine {

enum class ShaderPropertyType : int32_t { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Color defaultColor = Color::white();
    float defaultFloat = 0.f;
};

class Shader : public Object {
public:
    Shader(std::string name, std::vector<ShaderProperty> properties);

    // Built-ins ("Standard", "Unlit/Color", "Unlit/Texture", "Sprites/Default", "UI/Default",
    // "Universal Render Pipeline/Lit") and registered shaders; null when unknown.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Replaces a shader of the same name; null is ignored. A runtime reset keeps only the built-ins.
    static void Register(std::shared_ptr<Shader> shader);
    // The same name always gives the same id for the whole process (ids survive runtime resets).
    static int PropertyToID(std::string_view name);

    // Global properties every shader may read, by name or id. A value never set reads as null / 0 /
    // zero; a runtime reset forgets them all (ResetGlobals does the same for a test).
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetGlobalTexture(PropertyToID(name), std::move(texture));
    }
    static void SetGlobalTexture(int id, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name) {
        return GetGlobalTexture(PropertyToID(name));
    }
    static std::shared_ptr<Texture> GetGlobalTexture(int id);
    static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
    static void SetGlobalFloat(int id, float value);
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static float GetGlobalFloat(int id);
    static void SetGlobalVector(std::string_view name, const Vector4& value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static void SetGlobalVector(int id, const Vector4& value);
    static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static Vector4 GetGlobalVector(int id);
    static void ResetGlobals();

    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(int id) const;

private:
    std::vector<ShaderProperty> properties_;
    std::vector<int> ids_;
};

} // namespace engine
