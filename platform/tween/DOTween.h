// The tween kit's global controls: sequences, kills by target or id, and counts.
#pragma once

#include <string_view>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class DOTween {
public:
    static engine::Sequence Sequence() { return engine::Sequence::Create(); }

    // Kills every tween whose target is `target` (shortcuts target the component they were called
    // on) and returns how many. complete = true sends each to its end first (see Tween::Kill).
    // These controls and counts see top-level tweens only: a tween inside a sequence goes with it.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false); // by SetId name
    static int KillAll(bool complete = false);
    // Sends each finite, unfinished tween of `target` to its end; returns how many.
    static int Complete(const Object* target);
    // Each returns how many tweens it paused or played.
    static int Pause(const Object* target);
    static int Play(const Object* target);
    // alsoCheckIfIsPlaying: only a playing, unfinished tween counts.
    static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
    static int TotalPlayingTweens();
    static int TotalActiveTweens();
    // Steps every tween by hand (the frame loop does this after Update); tweens made meanwhile wait
    // for the next step.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);
};

class DOVirtual {
public:
    // Calls `callback` after `delay` seconds, unscaled by default; tie it to an owner with SetLink.
    // A delay of 0 calls it at the first update; killing the tween first cancels the call.
    static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);
    // A value from `from` to `to` handed to `onVirtualUpdate` every update, from the first; `to` at the end.
    static Tween Float(float from, float to, float duration, Action<float> onVirtualUpdate);
};

} // namespace engine
