// The frame loop and the world it steps: every game object, scene, scheduled routine and
// delayed destroy. Tests step frames with chosen deltas; the player steps on the wall clock.
//
// One frame, in order: clock → input hooks → Start of new behaviours → fixed steps (FixedUpdate,
// physics hooks, fixed waits) → Start of those made there → zero-delay invokes made before the
// first frame → Update → invokes and coroutines → tween hooks → animator hooks → Start of those
// made so far → LateUpdate → deferred destroys → render hooks → Start of those made since →
// end-of-frame waits → destroys called since → scene loads → end-of-frame hooks (preference
// saves) → freeing of destroyed objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Coroutine.h"

namespace engine {

class Object;
class GameObject;
class Component;
class MonoBehaviour;
class Scene;

enum class StartupPhase { BeforeSceneLoad, AfterSceneLoad };

class Runtime {
public:
    // One frame of `unscaledDelta` seconds.
    static void Step(float unscaledDelta);
    static void StepFrames(int frames, float unscaledDelta);
    // Steps until `done` holds or `maxFrames` frames have run; returns whether it held.
    static bool StepUntil(const std::function<bool()>& done, int maxFrames, float unscaledDelta);

    // Code that must run once when the application starts, before the first scene's objects.
    static void AddStartupHook(std::function<void()> hook, StartupPhase phase = StartupPhase::BeforeSceneLoad);
    // Runs the start-up hooks and loads the first scene at once (by name; empty = build index 0).
    static void Boot(std::string_view firstScene = {});

    // Tears everything down: objects, scenes, routines, hooks, clock, and every static registered
    // with ResetWithRuntime: the process as before the first scene (tests; the player per road).
    static void Reset();
    // How a static forgets its state (use ResetWithRuntime beside it); a reset runs these after the
    // objects are gone. They stay registered across resets.
    static void AddResetHook(std::function<void()> hook);

    // Calls OnApplicationQuit on every behaviour, then destroys every object (OnDisable, OnDestroy).
    static void Shutdown();

    // Diagnostics
    static int liveObjectCount();
    static int runningCoroutineCount();
};

} // namespace engine
