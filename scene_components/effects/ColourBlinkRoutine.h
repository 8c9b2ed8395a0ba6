// The colour blink: fades a material's colour to a blink colour, holds it and fades back, again and
// again with ever shorter phases, in physics steps. The component that starts it owns the settings.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <string_view>

namespace lh {

// Shared between the owning component and its running blinks, so the owner sees the raised
// count and the colour last written while the routine runs.
struct ColourBlinkSettings {
    static constexpr std::string_view colourProperty = "_Color";

    engine::Ref<engine::Renderer> targetRenderer;
    engine::Color blinkColour{1.f, 1.f, 1.f, 1.f};
    float fadeInTime = 0.f;
    float holdTime = 0.f;
    float blinkCount = 1.f;
    float fadeOutTime = 0.f;
    engine::Color baseColour{1.f, 1.f, 1.f, 1.f};
    engine::Color currentColour{1.f, 1.f, 1.f, 1.f};
};

// Start it on the owning component (`StartCoroutine(ColourBlinkRoutine(settings))`); it works on the
// renderer's own material instance and ends with the base colour written.
engine::Coroutine ColourBlinkRoutine(std::shared_ptr<ColourBlinkSettings> settings);

} // namespace lh
