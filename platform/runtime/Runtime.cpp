/*
 * Steps the single World that W() returns, one frame per Step, and handles its start, shutdown and
 * reset. New behaviours wait in pendingStart until RunStarts calls their Start and adds them to
 * the pass lists. Null slots in those lists are skipped during the frame and squeezed out at its
 * end, so slot numbers hold while the passes run. Boot works once per World; Reset destroys the
 * objects, then resets the statics, then rebuilds the World, so that Boot can run again.
 */
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <chrono>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Tags.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/scene/SceneRegistry.h"

namespace engine {
namespace detail {

World& W() {
    // Never freed: statics of system code may outlive main; reset by Runtime::Reset (ResetWorld).
    static World* world = new World();
    return *world;
}

// Rebuilds the World in the same storage, so the address W() hands out stays the same. The
// next-frame queue and the frame number live outside it and are cleared separately.
void ResetWorld() {
    World& w = W();
    w.~World();
    new (&w) World();
    nextFrameQueue.Clear();
    currentFrame = 0;
}

} // namespace detail

namespace {

using detail::RuntimeAccess;
using detail::W;
using detail::World;
using StartPoint = RuntimeAccess::StartPoint;

double RealNow() {
    // Set by the first call, so times count from there; the steady clock does not jump when the
    // system time is changed.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether `b` goes in this frame's next destroy step.
bool Doomed(MonoBehaviour* b, const std::vector<Object*>& doomed) {
    if (doomed.empty()) return false;
    auto listed = [&](Object* o) { return std::find(doomed.begin(), doomed.end(), o) != doomed.end(); };
    if (listed(b)) return true;
    // Destroying a game object takes its children along, so a listed ancestor dooms the behaviour
    // too.
    for (Transform* t = b->transform(); t; t = t->parent())
        if (listed(t->gameObject())) return true;
    return false;
}

} // namespace

void RuntimeAccess::RunStarts(StartPoint point) {
    World& w = W();
    if (w.pendingStart.empty()) return;
    std::vector<Ref<MonoBehaviour>> list;
    // Behaviours queued by a Start below land in the emptied list and wait for the next RunStarts.
    list.swap(w.pendingStart);
    std::vector<Object*> doomed;
    double now = Time::timeAsDouble();
    // At FrameBegin the list stays empty, so a behaviour with a destroy already due still gets its
    // Start. It is filled once, so destroys called by the Starts below are not considered.
    if (point == StartPoint::MidFrame)
        for (auto& p : w.pendingDestroys)
            if (p.due <= now && p.target) doomed.push_back(p.target.get());
    for (auto& r : list) {
        MonoBehaviour* b = r.get();
        // An earlier Start in this loop may have destroyed it.
        if (!b) continue;
        b->startQueued_ = false;
        if (b->started_ || !b->enableCalled_) continue; // requeued when enabled again
        if (Doomed(b, doomed)) continue;
        // Set before the call, so a Start that throws is logged and not tried again.
        b->started_ = true;
        try {
            b->Start();
        } catch (...) { Debug::LogException(std::current_exception()); }
        // Start may have destroyed or disabled its own behaviour, which then must not enter the
        // passes.
        if (b->IsAlive() && b->enableCalled_) JoinPasses(b);
    }
}

namespace {

void RunPass(std::vector<MonoBehaviour*>& list, void (MonoBehaviour::*fn)()) {
    const size_t n = list.size(); // behaviours added during the pass wait for the next frame
    // Goes by index because a behaviour added during the pass can make the list reallocate.
    for (size_t i = 0; i < n; ++i) {
        MonoBehaviour* b = list[i];
        if (!b) continue;
        try {
            (b->*fn)();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
}

// The update pass: consecutive entries whose type steps runs of itself go in one call.
void RunUpdatePass(std::vector<MonoBehaviour*>& list, std::vector<UpdateRunFn>& runs) {
    const size_t n = list.size(); // behaviours added during the pass wait for the next frame
    LH_ASSERT(runs.size() == n, "the update pass and its run functions stay side by side");
    for (size_t i = 0; i < n;) {
        // Only neighbours are grouped, which keeps the update order. With run functions {A, A,
        // null, A}, A gets slots 0 to 1, slot 2 gets a plain Update, and A is called again for
        // slot 3.
        if (UpdateRunFn run = runs[i]) {
            size_t end = i + 1;
            while (end < n && runs[end] == run) ++end;
            run(list, i, end);
            i = end;
            continue;
        }
        MonoBehaviour* b = list[i++];
        if (!b) continue;
        try {
            b->Update();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
}

// Closes the holes in place, keeping the order, and tells each behaviour its new slot: [a, null,
// c] becomes [a, c], with c moving from slot 2 to 1. `out` never passes `i`, so no unread entry is
// overwritten. `runs` must move in step, as RunUpdatePass pairs the two by index.
void Compact(std::vector<MonoBehaviour*>& list, int MonoBehaviour::*slot, std::vector<UpdateRunFn>* runs = nullptr) {
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        MonoBehaviour* b = list[i];
        if (!b) continue;
        b->*slot = static_cast<int>(out);
        if (runs) (*runs)[out] = (*runs)[i];
        list[out++] = b;
    }
    list.resize(out);
    if (runs) runs->resize(out);
}
} // namespace

// Must not run during a pass, which walks these lists by index; Step calls it after the last one.
void RuntimeAccess::CompactPasses() {
    World& w = W();
    Compact(w.updates, &MonoBehaviour::updateSlot_, &w.updateRuns);
    Compact(w.lateUpdates, &MonoBehaviour::lateSlot_);
    Compact(w.fixedUpdates, &MonoBehaviour::fixedSlot_);
    w.holes = 0;
}

namespace {

void RunFixedSteps() {
    World& w = W();
    float fixedDt = Time::fixedDeltaTime();
    if (Time::timeScale() <= 0.f) return;
    // Time carried over from the last frame counts against the cap too: no frame runs more fixed
    // steps than maximumDeltaTime allows (but slow motion still gathers a whole step).
    double cap =
        std::max(static_cast<double>(Time::maximumDeltaTime()) * Time::timeScale(), static_cast<double>(fixedDt));
    // With steps of 0.02, a maximum of 0.11 and scale 1, 0.015 carried over plus a frame of 0.11
    // gives 0.125, cut to 0.11: five steps run and about 0.01 is carried on.
    w.fixedAccumulator = std::min(w.fixedAccumulator + Time::deltaTime(), cap);
    int guard = 0;
    // The small tolerance keeps rounding from putting off a step that is due. The guard ends the
    // loop after 1000 steps, even if the step length is zero.
    while (w.fixedAccumulator + 1e-9 >= fixedDt && guard++ < 1000) {
        w.fixedAccumulator -= fixedDt;
        w.fixedClock += fixedDt;
        Time::EnterFixedStep(static_cast<float>(w.fixedClock));
        RunPass(w.fixedUpdates, &MonoBehaviour::FixedUpdate);
        FrameHooks::Run(FramePhase::AfterFixedStep);
        detail::RunFixedWaits();
        Time::LeaveFixedStep();
    }
}

void RunDestroys() {
    World& w = W();
    if (w.pendingDestroys.empty()) return;
    double now = Time::timeAsDouble();
    std::vector<detail::PendingDestroy> due;
    std::vector<detail::PendingDestroy> later;
    for (auto& p : w.pendingDestroys) (p.due <= now ? due : later).push_back(p);
    // Replaced before anything is destroyed, so destroys requested by the objects' own teardown
    // wait for the next RunDestroys.
    w.pendingDestroys = std::move(later);
    for (auto& p : due)
        if (Object* o = p.target.get()) detail::DestroyNow(o);
}

} // namespace

void Runtime::Step(float unscaledDelta) {
    World& w = W();
    Time::BeginFrame(unscaledDelta, RealNow());
    // Coroutines that wait for the next frame are stamped with this number, so it is set before
    // any can resume.
    detail::currentFrame = Time::frameCount();
    // Comes before the first hook, so a wait registered from the input hooks onwards belongs to
    // the next frame.
    detail::TakeNextFrameWaits();
    FrameHooks::Run(FramePhase::Input);
    RuntimeAccess::RunStarts(StartPoint::FrameBegin);
    RunFixedSteps();
    RuntimeAccess::RunStarts(StartPoint::MidFrame); // made during a fixed step
    detail::RunInvokes(detail::InvokePass::BeforeFirstUpdate);
    RunUpdatePass(w.updates, w.updateRuns);
    detail::RunInvokes(detail::InvokePass::AfterUpdate);
    detail::RunCoroutinePass();
    FrameHooks::Run(FramePhase::AfterUpdate);
    FrameHooks::Run(FramePhase::BeforeLateUpdate);
    RuntimeAccess::RunStarts(StartPoint::MidFrame); // made since the frame began: they take part in this LateUpdate
    RunPass(w.lateUpdates, &MonoBehaviour::LateUpdate);
    RunDestroys(); // after the updates, before anything renders
    FrameHooks::Run(FramePhase::Render);
    RuntimeAccess::RunStarts(StartPoint::MidFrame); // made in LateUpdate or later
    detail::RunEndOfFrameWaits();
    RunDestroys(); // called by the render or end-of-frame code
    detail::RunSceneStep();
    FrameHooks::Run(FramePhase::EndOfFrame);

    // The passes are over, so slots may move now.
    if (w.holes > 0) RuntimeAccess::CompactPasses();
    w.graveyard.clear();
}

void Runtime::StepFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i) Step(unscaledDelta);
}

// Checks before each step and once after the last: if `done` already holds no frame runs, and with
// `maxFrames` 3 there are at most three steps and four checks.
bool Runtime::StepUntil(const std::function<bool()>& done, int maxFrames, float unscaledDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(unscaledDelta);
    }
    return done();
}

// These lists belong to the World, so unlike reset hooks they are dropped by Reset and must be
// added again before the next Boot.
void Runtime::AddStartupHook(std::function<void()> hook, StartupPhase phase) {
    auto& list = phase == StartupPhase::BeforeSceneLoad ? W().beforeSceneLoad : W().afterSceneLoad;
    list.push_back(std::move(hook));
}

void Runtime::Boot(std::string_view firstScene) {
    World& w = W();
    if (w.booted) {
        Debug::LogWarning("The runtime is already running.");
        return;
    }
    // Set before the hooks run, so a Boot called from one of them only logs the warning.
    w.booted = true;
    for (auto& hook : w.beforeSceneLoad) {
        try {
            hook();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
    detail::LoadSceneNow(std::string(firstScene), 0, LoadSceneMode::Single);
    for (auto& hook : w.afterSceneLoad) {
        try {
            hook();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
}

void Runtime::Shutdown() {
    // Every behaviour hears of the quit before the scenes' objects are destroyed.
    for (GameObject* go : GameObject::AllInHierarchyOrder(true))
        for (auto* mb : go->GetComponents<MonoBehaviour>()) {
            try {
                mb->OnApplicationQuit();
            } catch (...) { Debug::LogException(std::current_exception()); }
        }
    World& w = W();
    // Goes by handle, since teardown code may change the scene list; a scene that has gone
    // meanwhile is skipped.
    std::vector<int> handles;
    for (auto& s : w.scenes) handles.push_back(s->handle);
    for (int h : handles)
        if (auto* s = detail::FindScene(h)) detail::DestroySceneObjects(*s);
    w.graveyard.clear();
}

namespace {
// Registrations arrive from static constructors in other source files, whose order is not fixed,
// so the list is created on first use.
std::vector<std::function<void()>>& ResetHooks() {
    static std::vector<std::function<void()>> hooks; // outlives resets: the registrations stay
    return hooks;
}
} // namespace

void Runtime::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

void Runtime::Reset() {
    // Objects go first, so whatever their OnDestroy writes to a static is still undone by the
    // hooks below.
    Shutdown();
    for (auto& hook : ResetHooks()) {
        try {
            hook();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
    // Routines still parked (hostless waits) go with the world.
    for (auto& s : W().statePool)
        if (s.hot && s.hot->inUse && s.root) s.root.destroy();
    // Comes after the loop above, so destructors in the coroutine frames still find the old World
    // whole.
    detail::ResetWorld();
    FrameHooks::Clear();
    Tags::Reset();
    SceneRegistry::Clear();
    Time::Reset();
}

int Runtime::liveObjectCount() { return static_cast<int>(W().objects.size()); }
int Runtime::runningCoroutineCount() { return W().runningCoroutines; }

} // namespace engine
