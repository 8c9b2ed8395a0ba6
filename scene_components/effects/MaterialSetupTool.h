// Editor helper that gives a sprite or UI image a material of the sprite effect shader, switches the
// shader's keywords, shares the material with the descendants and adds or removes the
// sprite-rectangle bridge. Materials are created only in the editor outside play mode.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"

namespace lh {

class MaterialSetupTool : public engine::MonoBehaviour {
public:
    static constexpr std::string_view effectShaderPath = "Shaders/SpriteEffects";
    static constexpr std::string_view defaultSpriteShader = "Sprites/Default";
    // A material whose name carries this was made by the tool before.
    static constexpr std::string_view markerText = "SpriteEffects";
    static constexpr std::string_view spriteRectKeyword = "SPRITE_RECT_ON";
    static const std::array<std::string_view, 45>& EffectKeywords();

    std::shared_ptr<engine::Material> effectMaterial;
    std::shared_ptr<engine::Material> backupMaterial;
    bool hasMaterial = false;
    bool keywordsLocked = false;

    void Setup();
    void CreateMaterial(int32_t mode);
    void CreateClearingKeywords() { CreateMaterial(0); }
    void CreateKeepingProperties() { CreateMaterial(1); }
    void CreateDefault() { CreateMaterial(2); }
    void ApplyMode(int32_t mode);
    void ClearKeywords();
    void SetKeyword(std::string_view keyword, bool on);
    std::shared_ptr<engine::Material> FetchMaterial();
    void ResetToDefaultShader();
    void SetSpriteSync(bool on);
    void ApplyToChildren();
    static void CollectChildren(engine::Transform* root, std::vector<engine::Transform*>& out);
};

} // namespace lh
