// The colour blink routine, in float32 as the timing of the blinks depends on it.
#include "scene_components/effects/ColourBlinkRoutine.h"

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/runtime/Time.h"

namespace lh {
namespace {

// One fade: every physics step writes the colour at the elapsed fraction of `length`. A length of
// 0 or less writes nothing and takes no step.
engine::Coroutine Fade(std::shared_ptr<ColourBlinkSettings> settings, std::shared_ptr<engine::Material> material,
                       engine::Color from, engine::Color to, float length) {
    float elapsed = 0.f;
    while (elapsed < length) {
        co_await engine::WaitForFixedUpdate{};
        if (!settings->targetRenderer) co_return;
        elapsed += engine::Time::fixedDeltaTime();
        const float t = engine::Mathf::Clamp01(elapsed / length);
        // The end of a fade is the target itself, not a rounding of it.
        settings->currentColour = t >= 1.f ? to : from + (to - from) * t;
        material->SetColor(ColourBlinkSettings::colourProperty, settings->currentColour);
    }
}

engine::Coroutine Hold(float length) {
    float elapsed = 0.f;
    while (elapsed < length) {
        co_await engine::WaitForFixedUpdate{};
        elapsed += engine::Time::fixedDeltaTime();
    }
}

} // namespace

engine::Coroutine ColourBlinkRoutine(std::shared_ptr<ColourBlinkSettings> settings) {
    if (!settings || !settings->targetRenderer) {
        engine::Debug::LogWarning("ColourBlinkRoutine has no renderer to blink");
        co_return;
    }
    // Written back to the owner, as the owner's field is the count in use. NaN counts as too few.
    if (!(settings->blinkCount >= 1.f)) settings->blinkCount = 1.f;
    const std::shared_ptr<engine::Material> material = settings->targetRenderer->material();
    const float step = 1.f / settings->blinkCount;
    float scale = 1.f;
    while (scale > 0.2f) {
        co_await Fade(settings, material, settings->baseColour, settings->blinkColour, settings->fadeInTime * scale);
        if (!settings->targetRenderer) co_return;
        co_await Hold(settings->holdTime * scale);
        co_await Fade(settings, material, settings->blinkColour, settings->baseColour, settings->fadeOutTime * scale);
        if (!settings->targetRenderer) co_return;
        const float next = scale - step;
        // A count so large that the step vanishes against the scale would blink for ever.
        if (!(next < scale)) {
            engine::Debug::LogWarning("ColourBlinkRoutine stopped: the blink count is too large to finish");
            co_return;
        }
        scale = next;
    }
}

} // namespace lh
