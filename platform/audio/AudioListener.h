// The ears of the scene: a component, plus the global volume and pause every source obeys.
#pragma once

#include "platform/object/Component.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static float volume() { return volume_; }
    static void setVolume(float v) { volume_ = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
    // While paused no source advances (sources with ignoreListenerPause excepted).
    static bool pause() { return pause_; }
    static void setPause(bool p) { pause_ = p; }

private:
    static inline float volume_ = 1.f;
    static inline ResetWithRuntime volumeReset_{volume_};
    static inline bool pause_ = false;
    static inline ResetWithRuntime pauseReset_{pause_};
};

} // namespace engine
