/*
 * Holds one shared clock that BeginFrame advances once per frame and the getters read. The raw
 * step feeds the unscaled values, then is capped and scaled for game time. Between EnterFixedStep
 * and LeaveFixedStep, deltaTime() and time() switch to the fixed-step values.
 */
#include "platform/runtime/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float smoothDeltaTime = 0.f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float fixedTime = 0.f;
    double realtime = 0.0;
    int32_t frameCount = 0;
    bool inFixed = false;
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
};

Clock& C() {
    static Clock c; // reset by Runtime::Reset (Time::Reset)
    return c;
}

} // namespace

float Time::deltaTime() { return C().inFixed ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return C().smoothDeltaTime; }
float Time::time() { return C().inFixed ? C().fixedTime : static_cast<float>(C().time); }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::fixedTime() { return C().fixedTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtime); }
int32_t Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixed; }
// Unlike time(), this stays on the frame's scaled clock inside a fixed step.
double Time::timeAsDouble() { return C().time; }
double Time::unscaledTimeAsDouble() { return C().unscaledTime; }
float Time::timeScale() { return C().timeScale; }
void Time::setTimeScale(float scale) {
    // Zero is accepted and freezes scaled time; NaN fails the test and is ignored.
    if (scale >= 0.f) C().timeScale = scale;
}
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::setFixedDeltaTime(float dt) {
    if (dt > 0.f) C().fixedDeltaTime = dt;
}
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float dt) {
    if (dt > 0.f) C().maximumDeltaTime = dt;
}

void Time::BeginFrame(float unscaledDt, double realtimeNow) {
    Clock& c = C();
    // A negative or NaN step becomes 0, so unscaledTime never runs backwards.
    unscaledDt = std::max(0.f, unscaledDt);
    c.unscaledDeltaTime = unscaledDt;
    c.unscaledTime += unscaledDt;
    // Capped before scaling: a 2 s hitch with cap 1/3 and scale 0.5 moves time by about 0.167 s,
    // but unscaledTime by 2 s.
    float capped = std::min(unscaledDt, c.maximumDeltaTime);
    c.deltaTime = capped * c.timeScale;
    c.time += c.deltaTime;
    // The first frame seeds the average, so this must precede the frameCount increment. Later,
    // 0.02 smoothed and a 0.07 step give 0.03.
    c.smoothDeltaTime = c.frameCount == 0 ? c.deltaTime : c.smoothDeltaTime * 0.8f + c.deltaTime * 0.2f;
    c.realtime = realtimeNow;
    ++c.frameCount;
}

void Time::EnterFixedStep(float fixedTimeNow) {
    C().fixedTime = fixedTimeNow;
    C().inFixed = true;
}

void Time::LeaveFixedStep() { C().inFixed = false; }

// Also restores the default time scale, fixed step and cap.
void Time::Reset() { C() = Clock{}; }

} // namespace engine
