// Services of the platform (web transfers, tweens, animators, preferences) register here to be
// stepped by the frame loop at a fixed point of every frame.
#pragma once

#include <functional>

namespace engine {

enum class FramePhase {
    Input,            // before Start and Update: input device, finished web transfers
    AfterFixedStep,   // after each FixedUpdate pass: physics and triggers
    AfterUpdate,      // after Update and coroutines: tweens
    BeforeLateUpdate, // animators
    Render,           // cameras, after the destroys of the frame's updates
    EndOfFrame,       // after end-of-frame waits and destroys: preference saves
};

class FrameHooks {
public:
    // Lower `order` runs first within a phase; equal orders run in registration order.
    // A hook added while its phase runs first runs in the next frame.
    static int Add(FramePhase phase, std::function<void()> fn, int order = 0);
    // Safe from inside a hook, but a hook removed while its phase runs still runs that once.
    // A stale id is a no-op.
    static void Remove(int id);
    // Services that register lazily check this: a runtime reset clears every hook.
    static bool Contains(int id);
    static void Run(FramePhase phase);
    static void Clear();
};

} // namespace engine
