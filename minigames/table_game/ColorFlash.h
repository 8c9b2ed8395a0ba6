// Makes a renderer's material flash: its colour goes to a flash colour and back a number of times
// with shrinking durations (the colour blink routine), and the object's own colour comes back on
// every enable, so a flash cut short by a deactivation leaves no tint behind.
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"
#include "scene_components/effects/ColourBlinkRoutine.h"

namespace lh::table_game {

class ColorFlash : public engine::MonoBehaviour {
public:
    // Renderer, flash colour, fade-in, hold, count (below 1 counts as 1), fade-out, base and
    // current colour, shared with the running flashes.
    std::shared_ptr<ColourBlinkSettings> values = std::make_shared<ColourBlinkSettings>();
    bool captured = false;

    void OnEnable() override { CaptureOrRestore(); }

    void CaptureOrRestore();
    // Runs beside any flash already running; the later colour write of each step wins.
    void Flash();
    engine::Coroutine FlashRoutine();
};

} // namespace lh::table_game
