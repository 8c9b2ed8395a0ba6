// Hands a sprite's rectangle in its texture to the material it draws with, as four floats, so a
// shader can work in the sprite's own 0..1 space. Runs in the editor too.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace lh {

class SpriteMaterialSync : public engine::MonoBehaviour {
public:
    static constexpr std::string_view spriteRectXMin = "_SpriteRectXMin";
    static constexpr std::string_view spriteRectXMax = "_SpriteRectXMax";
    static constexpr std::string_view spriteRectYMin = "_SpriteRectYMin";
    static constexpr std::string_view spriteRectYMax = "_SpriteRectYMax";

    bool updateContinuously = false;
    engine::Renderer* targetRenderer = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Image* image = nullptr;
    bool usesImage = false;

    void OnEnable() override;
    void Update() override;

    // Finds the sources; without a usable one the component removes itself at once (false).
    bool Initialize();
    void Apply();
    void ResetRect();
    void UpdateContinuously(bool value) { updateContinuously = value; }

private:
    // The material the floats go to: the renderer's shared one, or the image's.
    engine::Material* TargetMaterial() const;
};

} // namespace lh
