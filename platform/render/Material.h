// A material: a shader and the values of its properties (colours, floats, textures) by name or
// id, plus keywords. Renderers share one or hand out their own copy.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/object/Object.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace engine {

class Material : public Object {
public:
    // An unknown shader name leaves the material without a shader (it still stores values).
    explicit Material(std::shared_ptr<Shader> shader);
    explicit Material(std::string_view shaderName);
    // The instance copy: same shader, values and keywords; named as the engine names instances.
    Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void setShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }

    // "_Color" and "_MainTex". Texture slots take any texture: a CPU texture or a render target.
    Color color() const { return GetColor(ColorId()); }
    void setColor(const Color& c) { SetColor(ColorId(), c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(MainTexId()); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTexId(), std::move(t)); }

    // A value never set reads as the shader's default, or white / 0 / null without one.
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c) { colors_[id] = c; }
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v) { floats_[id] = v; }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> t) { textures_[id] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;
    // A texture slot's uv offset, (0, 0) until set; kept apart from the texture it offsets.
    void SetTextureOffset(std::string_view name, const Vector2& offset) {
        SetTextureOffset(Shader::PropertyToID(name), offset);
    }
    void SetTextureOffset(int id, const Vector2& offset) { offsets_[id] = offset; }
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }
    Vector2 GetTextureOffset(int id) const;
    Vector2 mainTextureOffset() const { return GetTextureOffset(MainTexId()); }
    void setMainTextureOffset(const Vector2& offset) { SetTextureOffset(MainTexId(), offset); }
    // The shader declares it, or a value was set on this material.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    // Every value of `other` (colours, floats, textures, offsets) and its keywords; the shader stays.
    void CopyPropertiesFromMaterial(const Material& other);

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }

    int renderQueue = -1; // -1: the shader's

private:
    static int ColorId();
    static int MainTexId();

    std::shared_ptr<Shader> shader_;
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
    std::map<int, std::shared_ptr<Texture>> textures_;
    std::map<int, Vector2> offsets_;
    std::set<std::string, std::less<>> keywords_;
};

} // namespace engine
