// The frame clock. Values are set once per frame by the runtime and read by everyone.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime(); // scaled; fixedDeltaTime inside a fixed step
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float time(); // scaled time at the start of this frame
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static int32_t frameCount();
    static bool inFixedTimeStep();
    // Full-precision clocks for schedulers (float time loses sub-frame waits after hours).
    static double timeAsDouble();
    static double unscaledTimeAsDouble();

    static float timeScale();
    static void setTimeScale(float scale); // negative values are ignored
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float dt); // values <= 0 are ignored; used from the next frame's fixed steps
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float dt);

    // Runtime side: advances the clock by one frame of `unscaledDt` seconds.
    static void BeginFrame(float unscaledDt, double realtimeNow);
    static void EnterFixedStep(float fixedTimeNow);
    static void LeaveFixedStep();
    static void Reset();
};

} // namespace engine
