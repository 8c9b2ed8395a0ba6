// Texture blinking on the renderer's own material.
#include "scene_components/effects/TextureBlinker.h"

#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh {

void TextureBlinker::Start() {
    if (!targetRenderer) {
        engine::Debug::LogWarning("TextureBlinker has no renderer to blink on " + gameObject()->name());
        return;
    }
    blinkMaterial = targetRenderer->material();
    // The avatar may have chosen a face before the first frame; its textures must not be lost.
    if (!texturesHandedOver_) openTexture = blinkMaterial->mainTexture();
    timer = NextInterval();
}

void TextureBlinker::Update() {
    if (!blinkMaterial) return;
    timer -= engine::Time::deltaTime();
    if (timer >= 0.f) return;
    if (blinkMaterial->mainTexture() == openTexture) {
        blinkMaterial->setMainTexture(blinkTexture);
        timer = blinkDuration;
    } else {
        blinkMaterial->setMainTexture(openTexture);
        timer = NextInterval();
    }
}

void TextureBlinker::SetTextures(std::shared_ptr<engine::Texture> open, std::shared_ptr<engine::Texture> blink) {
    openTexture = std::move(open);
    blinkTexture = std::move(blink);
    texturesHandedOver_ = true;
}

float TextureBlinker::NextInterval() const { return minInterval + engine::Random::value() * intervalRange; }

} // namespace lh
