// The timer and its wrap modes.
#include "scene_components/travel_and_events/TimedProgressAction.h"
#include "platform/object/GameObject.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "scene_components/travel_and_events/CharacterPusher.h"

namespace lh {

// Advances a normalised timer each frame once Execute has set `running`, and hands the resulting
// progress to Apply. `elapsed` is the raw time, which the step functions map to progress according
// to the wrap mode.
void TimedProgressAction::Awake() {
    EventIdAction::Awake();
    pusher = GetComponentInChildren<CharacterPusher>();
}

void TimedProgressAction::Execute() {
    running = true;
    if (startSound) startSound->Play();
    if (loopAudio) loopAudio->Play();
}

void TimedProgressAction::PlayLoopAudio() {
    if (loopAudio) loopAudio->Play();
}

void TimedProgressAction::Update() {
    if (!running) return;
    if (duration <= 0.f) {
        // No length: the run is at its end at once (a Once run ends there), never NaN.
        elapsed = direction >= 0.f ? 1.f : 0.f;
        if (wrapMode == TimedWrapMode::Once) StepOnce();
        else progress = 1.f;
        Apply(progress);
        return;
    }
    // With a duration of 2, a frame of 0.5 seconds adds 0.25; a negative direction counts down.
    elapsed += engine::Time::deltaTime() * direction / duration;
    switch (wrapMode) {
    case TimedWrapMode::Once: StepOnce(); break;
    case TimedWrapMode::PingPong: StepPingPong(); break;
    case TimedWrapMode::Loop: StepLoop(); break;
    default: break; // progress keeps its value
    }
    // Also reached in the frame where StepOnce disables the component, so Apply still receives the
    // final 1.
    Apply(progress);
}

void TimedProgressAction::StepOnce() {
    progress = engine::Mathf::Clamp(elapsed, 0.f, 1.f);
    if (progress >= 1.f) {
        setEnabled(false);
        if (endSound) endSound->Play();
        direction = -direction;
    }
}

void TimedProgressAction::StepPingPong() {
    // Folds the time into a period of 2, then mirrors the second half: 1.25 gives 0.75 and 2.5
    // gives 0.5.
    const float x = engine::Mathf::Clamp(elapsed - 2.f * std::floor(elapsed * 0.5f), 0.f, 2.f);
    progress = 1.f - std::fabs(x - 1.f);
}

// Keeps the fraction: 2.25 gives 0.25, and because floor rounds down, -0.25 gives 0.75.
void TimedProgressAction::StepLoop() { progress = engine::Mathf::Clamp(elapsed - std::floor(elapsed), 0.f, 1.f); }

} // namespace lh
