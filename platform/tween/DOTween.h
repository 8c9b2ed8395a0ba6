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
    // on) and returns how many. complete = true sends each to its end first.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static bool IsTweening(const Object* target, bool alsoCheckIfIsPlaying = false);
    static int TotalPlayingTweens();
    static int TotalActiveTweens();
    // Steps every tween by hand (the frame loop does this after Update).
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);
};

class DOVirtual {
public:
    // Calls `callback` after `delay` seconds, unscaled by default; tie it to an owner with SetLink.
    static Tween DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);
    // A value from `from` to `to` handed to `onVirtualUpdate` every update.
    static Tween Float(float from, float to, float duration, Action<float> onVirtualUpdate);
};

} // namespace engine
