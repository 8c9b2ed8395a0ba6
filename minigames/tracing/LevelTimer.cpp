/*
 * Runs a repeating Tick that derives the time from a tick count and passes it to the text and the
 * star timer. Starting resets the count, while stopping leaves the last time readable.
 */
#include "minigames/tracing/LevelTimer.h"

#include "minigames/GameHelpers.h"
#include "platform/object/GameObject.h"

namespace lh {

void LevelTimer::Awake() {
    if (!Instance) Instance = this;
    RegisterMessage(std::string(TickName), [this] { Tick(); });
}

void LevelTimer::Start() {
    if (!timeText) timeText = GetComponent<engine::Text>();
    if (autoStart) StartTimer();
}

void LevelTimer::StartTimer() {
    if (running) return;
    paused = false;
    elapsed = 0.f;
    ticks_ = 0;
    tickInterval = TickSeconds;
    running = true;
    seconds = 0;
    if (StarTimer* stars = starTimer.get()) stars->ResetDroppedStars();
    InvokeRepeating(TickName, 0.f, tickInterval);
}

void LevelTimer::StopTimer() {
    if (!running) return;
    running = false;
    CancelInvoke();
}

void LevelTimer::RestartTimer() {
    // StartTimer does nothing while running, so the stop has to come first.
    StopTimer();
    StartTimer();
}

void LevelTimer::Tick() {
    // The repeat goes on during a pause but counts nothing, so the time resumes where it stood.
    if (paused) return;
    ++ticks_;
    elapsed = static_cast<float>(ticks_) * tickInterval;
    // Truncates: 250 ticks of 0.01 s give 2.5 elapsed and show 2.
    seconds = static_cast<int>(elapsed);
    RefreshText();
    if (StarTimer* stars = starTimer.get()) stars->UpdateStarsByTime(elapsed);
}

void LevelTimer::RefreshText() {
    if (engine::Text* text = timeText.get()) text->setText(std::to_string(seconds));
}

std::string LevelTimer::FormatTwoDigits(int value) { return GameHelpers::TwoDigits(value); }

} // namespace lh
