// The sprite effect material set-up.
#include "scene_components/effects/MaterialSetupTool.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Resources.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Image.h"
#include "scene_components/effects/SpriteDropShadow.h"
#include "scene_components/effects/SpriteMaterialSync.h"

namespace lh {

// These are the keywords ClearKeywords switches off. The sprite-rectangle keyword is not among
// them, so clearing leaves it as SetSpriteSync set it. The count is part of the return type, so a
// new entry needs it raised here and in the header.
const std::array<std::string_view, 45>& MaterialSetupTool::EffectKeywords() {
    static constexpr std::array<std::string_view, 45> keywords{
        "GLOW_ON",       "FADE_ON",       "OUTBASE_ON",     "ONLYOUTLINE_ON",  "GRADIENT_ON",       "RADIALGRADIENT_ON",
        "COLORSWAP_ON",  "HSV_ON",        "CHANGECOLOR_ON", "COLORRAMP_ON",    "GREYSCALE_ON",      "POSTERIZE_ON",
        "BLUR_ON",       "MOTIONBLUR_ON", "GHOST_ON",       "ALPHAOUTLINE_ON", "INNEROUTLINE_ON",   "HOLOGRAM_ON",
        "CHROMABERR_ON", "GLITCH_ON",     "FLICKER_ON",     "SHADOW_ON",       "SHINE_ON",          "CONTRAST_ON",
        "NEGATIVE_ON",   "PIXELATE_ON",   "DISTORT_ON",     "WAVEUV_ON",       "ROUNDWAVEUV_ON",    "HANDDRAWN_ON",
        "SHAKEUV_ON",    "WIND_ON",       "TWISTUV_ON",     "ROTATEUV_ON",     "POLARUV_ON",        "FISHEYE_ON",
        "PINCH_ON",      "DOODLE_ON",     "ZOOMUV_ON",      "CLIPPING_ON",     "RADIALCLIPPING_ON", "TEXTURESCROLL_ON",
        "OFFSETUV_ON",   "WARP_ON",       "OVERLAY_ON"};
    return keywords;
}

void MaterialSetupTool::CollectChildren(engine::Transform* root, std::vector<engine::Transform*>& out) {
    SpriteDropShadow::CollectChildren(root, out);
}

// Puts a fresh effect material on the sprite renderer or, without one, on the UI image. ApplyMode
// then finishes it: 0 switches the effect keywords off, 1 copies the old material's properties
// over, and other values leave the new material as created.
void MaterialSetupTool::CreateMaterial(int32_t mode) {
    auto shader = engine::Resources::Load<engine::Shader>(effectShaderPath);
    if (shader && engine::Application::isEditor() && !engine::Application::isPlaying()) {
        std::shared_ptr<engine::Material> result;
        if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
            auto old = renderer->sharedMaterial();
            // The backup must be taken before the new material goes on. It is a copy, so later
            // changes to the old material do not reach it.
            backupMaterial = old ? std::make_shared<engine::Material>(*old) : nullptr;
            effectMaterial = std::make_shared<engine::Material>(shader);
            renderer->setMaterial(effectMaterial);
            result = renderer->sharedMaterial();
        } else if (auto* image = GetComponent<engine::Image>()) {
            backupMaterial = image->material ? std::make_shared<engine::Material>(*image->material) : nullptr;
            effectMaterial = std::make_shared<engine::Material>(shader);
            image->material = effectMaterial;
            result = image->material;
        } else {
            // With neither component nothing has been replaced, so both materials and hasMaterial
            // keep their values.
            return;
        }
        result->hideFlags = engine::HideFlags::None; // saved with the scene
        hasMaterial = true;
        ApplyMode(mode);
        return;
    }
    if (!shader) engine::Debug::LogError("MaterialSetupTool: the sprite effect shader is missing from the resources");
}

void MaterialSetupTool::ApplyMode(int32_t mode) {
    if (mode == 0) {
        ClearKeywords();
    } else if (mode == 1) {
        // An object that had no material before has no backup, and mode 1 then changes nothing.
        if (effectMaterial && backupMaterial) effectMaterial->CopyPropertiesFromMaterial(*backupMaterial);
    }
}

// Each keyword goes through SetKeyword, so a set keywordsLocked turns the whole loop into a no-op.
void MaterialSetupTool::ClearKeywords() {
    for (std::string_view keyword : EffectKeywords()) SetKeyword(keyword, false);
}

void MaterialSetupTool::SetKeyword(std::string_view keyword, bool on) {
    if (keywordsLocked) return;
    // The returned pointer is not needed, because FetchMaterial stores what it finds in
    // effectMaterial.
    if (!effectMaterial) FetchMaterial();
    if (!effectMaterial) return;
    if (on) effectMaterial->EnableKeyword(keyword);
    else effectMaterial->DisableKeyword(keyword);
}

// Adopts the material now in use as effectMaterial. A component without a material sets it to null
// but leaves hasMaterial alone; with neither component the earlier material stays and is returned.
std::shared_ptr<engine::Material> MaterialSetupTool::FetchMaterial() {
    std::shared_ptr<engine::Material> taken;
    bool found = false;
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        taken = renderer->sharedMaterial();
        found = true;
    } else if (auto* image = GetComponent<engine::Image>()) {
        taken = image->material;
        found = true;
    }
    if (found) {
        effectMaterial = taken;
        if (effectMaterial) hasMaterial = true;
    }
    return effectMaterial;
}

void MaterialSetupTool::ResetToDefaultShader() {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find(defaultSpriteShader));
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) renderer->setMaterial(material);
    else if (auto* image = GetComponent<engine::Image>()) image->material = material;
    else return;
    hasMaterial = false;
}

// Switching on adds the bridge component if it is missing and applies it; switching off resets the
// rectangle while the component still exists, then destroys it.
void MaterialSetupTool::SetSpriteSync(bool on) {
    if (on) {
        auto* sync = GetComponent<SpriteMaterialSync>();
        if (!sync) sync = gameObject()->AddComponent<SpriteMaterialSync>();
        // Adding it may already have removed it again (nothing to read the rectangle from).
        if (engine::IsAlive(sync)) sync->Apply();
    } else if (auto* sync = GetComponent<SpriteMaterialSync>()) {
        // The ref is tested after ResetRect, so a component that is gone by then is not destroyed
        // a second time.
        engine::Ref<SpriteMaterialSync> ref(sync);
        sync->ResetRect();
        if (ref.get()) engine::Object::DestroyImmediate(sync);
    }
    // Runs whether or not a bridge was found or stayed, though SetKeyword still ignores it while
    // the keywords are locked.
    SetKeyword(spriteRectKeyword, on);
}

// Hands one and the same pointer to the descendants, a null one included. A child with both a
// sprite renderer and an image gets it on the renderer only.
void MaterialSetupTool::ApplyToChildren() {
    std::shared_ptr<engine::Material> source;
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) source = renderer->sharedMaterial();
    else if (auto* image = GetComponent<engine::Image>()) source = image->material;
    else return;
    std::vector<engine::Transform*> children;
    CollectChildren(transform(), children);
    for (engine::Transform* child : children) {
        if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) renderer->setMaterial(source);
        else if (auto* image = child->GetComponent<engine::Image>()) image->material = source;
    }
}

// The current material's name picks the route. If it contains the marker, the material is replaced
// by a fresh one; if not, a sprite is first put back on the default shader, so the backup
// CreateMaterial takes is of that default material. An image skips this step.
void MaterialSetupTool::Setup() {
    auto named = [](const std::shared_ptr<engine::Material>& m) {
        return m && m->name().find(markerText) != std::string::npos;
    };
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        if (named(renderer->sharedMaterial())) {
            // Mode 2 does not touch keywords, hence the separate clearing; mode 0 below does it
            // inside CreateMaterial.
            CreateMaterial(2);
            ClearKeywords();
        } else {
            ResetToDefaultShader();
            CreateMaterial(0);
        }
    } else if (auto* image = GetComponent<engine::Image>()) {
        if (named(image->material)) {
            CreateMaterial(2);
            ClearKeywords();
        } else {
            CreateMaterial(0);
        }
    }
}

} // namespace lh
