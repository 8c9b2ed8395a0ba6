// Makes a face blink: swaps the main texture of a renderer's own material between an open-eyes
// texture and a blink texture at random intervals.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <memory>

namespace lh {

class TextureBlinker : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Renderer> targetRenderer;
    float blinkDuration = 0.15f;
    float minInterval = 3.f;
    float intervalRange = 2.f;
    std::shared_ptr<engine::Texture> blinkTexture;
    std::shared_ptr<engine::Texture> openTexture;
    // Runtime: the renderer's own material instance and the time left until the next swap.
    std::shared_ptr<engine::Material> blinkMaterial;
    float timer = 0.f;

    void Start() override;
    void Update() override;

    // The material keeps what it shows until the next swap; the timer runs on.
    void SetTextures(std::shared_ptr<engine::Texture> open, std::shared_ptr<engine::Texture> blink);
    float NextInterval() const;

private:
    // Textures handed over before Start win over the material's current texture.
    bool texturesHandedOver_ = false;
};

} // namespace lh
