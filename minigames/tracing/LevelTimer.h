// The puzzle's level clock: once started it ticks every 0.01 s, shows the elapsed whole seconds and
// feeds the elapsed time to the star timer. It counts ticks, however late a tick comes.
#pragma once

#include <string>
#include <string_view>

#include "minigames/tracing/StarTimer.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Text.h"

namespace lh {

class LevelTimer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view TickName = "Tick";
    static constexpr float TickSeconds = 0.01f;

    // The first timer that woke.
    static inline engine::Ref<LevelTimer> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::Text> timeText; // this object's Text when not set
    int seconds = 0;
    bool paused = false;
    engine::Ref<StarTimer> starTimer;
    bool running = false;
    bool autoStart = false;
    float elapsed = 0.f;
    float tickInterval = 0.f;

    void Awake() override;
    void Start() override;

    // Nothing while running.
    void StartTimer();
    // Cancels every invoke of this component.
    void StopTimer();
    void RestartTimer();
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    void Tick();
    void RefreshText();
    static std::string FormatTwoDigits(int value);

private:
    // elapsed is ticks × interval, never a running float sum: 100 sums of 0.01f fall short of 1.
    long long ticks_ = 0;
};

} // namespace lh
