// Coroutines and invokes: who waits for what, and when each resumes.
#include <algorithm>

#include "platform/log/Assert.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace engine {
namespace detail {

namespace {

CoroutineState* AllocState() {
    World& w = W();
    CoroutineState* s;
    if (!w.freeStates.empty()) {
        s = w.freeStates.back();
        w.freeStates.pop_back();
    } else {
        auto& hot = w.hotStates.emplace_back();
        hot.index = static_cast<uint32_t>(w.statePool.size());
        s = &w.statePool.emplace_back();
        s->hot = &hot;
    }
    s->hot->inUse = true;
    s->hot->running = false;
    s->hot->flags = 0;
    s->hot->dueSlot = CoroutineStateHeader::NoSlot;
    ++w.runningCoroutines;
    return s;
}

// A routine that registers any other wait has left the next-frame pass (if it ran from there).
WaitEntry Entry(CoroutineStateHeader* s, std::coroutine_handle<> h) {
    if (s) s->dueSlot = CoroutineStateHeader::NoSlot;
    return WaitEntry{s, s ? s->generation : 0, Time::frameCount(), h};
}

void LeaveDueList(CoroutineStateHeader* h) {
    if (h->dueSlot == CoroutineStateHeader::NoSlot) return;
    LH_ASSERT(h->dueSlot < W().due.size(), "a waiting routine's slot lies in the next-frame pass");
    W().due[h->dueSlot] = {}; // the pass skips it: nothing checks a routine per resume
    h->dueSlot = CoroutineStateHeader::NoSlot;
}

// Whether the routine is inside a resume, so it must be freed when it next suspends.
bool Running(CoroutineStateHeader* h) {
    return h->running || (dueChain.active && h->dueSlot == dueChain.RunningSlot());
}

// Ends a routine that is not running: frees its frames, tells its waiters, recycles the slot.
void Finish(CoroutineState* s, bool logError) {
    World& w = W();
    std::exception_ptr error;
    if (s->root && s->root.done()) error = s->root.promise().exception;
    RuntimeAccess::LeaveHost(s);
    auto root = std::exchange(s->root, {});
    auto waiters = std::move(s->waiters);
    s->waiters.clear();
    LeaveDueList(s->hot);
    ++s->hot->generation;
    s->hot->inUse = false;
    s->hot->flags = 0;
    --w.runningCoroutines;
    w.freeStates.push_back(s);
    if (root) root.destroy(); // may run destructors that touch the world; the slot is already free
    for (auto& e : waiters) w.ready.push_back(e);
    if (error && logError) Debug::LogException(error);
}

[[gnu::noinline]] void FinishAfterResume(CoroutineStateHeader* h) {
    bool killed = h->IsKilled();
    h->flags = 0;
    Finish(StateOf(h), !killed);
}

// The hot path of every frame: keep it small enough to inline into the passes.
inline void Resume(const WaitEntry& e) {
    CoroutineStateHeader* h = e.state;
    h->running = true;
    e.handle.resume();
    h->running = false;
    uint8_t f = h->flags;
    if (f & (CoroutineStateHeader::Killed | CoroutineStateHeader::Finished)) [[unlikely]] {
        FinishAfterResume(h);
        return;
    }
    if (f & CoroutineStateHeader::Parked) {
        h->flags = 0;
        nextFrameQueue.Push({h, h->generation, currentFrame, h->parked});
    }
}

// `scratch` keeps its capacity across frames so steady waits allocate nothing.
// Waits registered while the list runs land in the emptied list, for its next run.
void ResumeList(std::vector<WaitEntry>& list, std::vector<WaitEntry>& scratch) {
    if (list.empty()) return;
    scratch.clear();
    scratch.swap(list);
    for (auto& e : scratch)
        if (e.Valid()) Resume(e);
}

void ResumeTimers(MinHeap& heap, double now) {
    int32_t frame = Time::frameCount();
    while (!heap.empty()) {
        const TimedEntry& top = heap.top();
        if (top.wake > now || top.entry.frame >= frame) break;
        WaitEntry e = top.entry;
        heap.pop();
        if (e.Valid()) Resume(e);
    }
}

} // namespace

void KillRoutine(CoroutineState* s) {
    if (!s || !s->hot->inUse) return;
    CoroutineStateHeader* h = s->hot;
    if (Running(h)) {
        if (h->IsKilled()) return;
        h->flags |= CoroutineStateHeader::Killed; // freed when it next suspends
        ++h->generation;                          // its pending waits go stale at once
        if (!h->running) {                        // run by the next-frame pass: it stops there
            dueChain.stop = h;
            dueChain.live = false;
        }
        return;
    }
    Finish(s, false);
}

void RuntimeAccess::LeaveHost(CoroutineState* s) {
    if (s->host) std::erase(s->host->routines_, s);
    s->host = nullptr;
}

void RuntimeAccess::KillRoutinesOf(MonoBehaviour* host) {
    // Detach them all first: erasing one by one from the host's list would be quadratic.
    auto list = std::move(host->routines_);
    host->routines_.clear();
    for (CoroutineState* s : list) {
        s->host = nullptr;
        KillRoutine(s);
    }
}

void CancelInvokesOf(MonoBehaviour* host) {
    for (auto& inv : W().invokes)
        if (inv->target.get() == host || !inv->target) inv->cancelled = true;
}

// A routine resumed by hand rather than started on a behaviour has nobody to resume it again.
bool Hosted(CoroutineStateHeader* s) {
    if (s) return true;
    Debug::LogError("A coroutine waited without being started with StartCoroutine; it will not resume.");
    return false;
}

void WaitNextFrame(CoroutineStateHeader* s, std::coroutine_handle<> h) {
    if (Hosted(s)) nextFrameQueue.Push(Entry(s, h));
}

void WaitScaled(CoroutineStateHeader* s, std::coroutine_handle<> h, float seconds) {
    if (!Hosted(s)) return;
    if (!(seconds > 0.f)) return WaitNextFrame(s, h);
    World& w = W();
    w.scaledTimers.push({Time::timeAsDouble() + seconds, w.seq++, Entry(s, h)});
}

void WaitRealtime(CoroutineStateHeader* s, std::coroutine_handle<> h, float seconds) {
    if (!Hosted(s)) return;
    if (!(seconds > 0.f)) return WaitNextFrame(s, h);
    World& w = W();
    w.realtimeTimers.push({Time::unscaledTimeAsDouble() + seconds, w.seq++, Entry(s, h)});
}

void WaitEndOfFrame(CoroutineStateHeader* s, std::coroutine_handle<> h) {
    if (Hosted(s)) W().endOfFrame.push_back(Entry(s, h));
}
void WaitFixedUpdate(CoroutineStateHeader* s, std::coroutine_handle<> h) {
    if (Hosted(s)) W().fixedWaits.push_back(Entry(s, h));
}

void WaitPredicate(CoroutineStateHeader* s, std::coroutine_handle<> h, std::function<bool()> pred, bool until) {
    if (!Hosted(s)) return;
    W().predicates.push_back({Entry(s, h), std::move(pred), until});
}

void WaitOperation(CoroutineStateHeader* s, std::coroutine_handle<> h, std::shared_ptr<AsyncOperation> op) {
    if (!Hosted(s)) return;
    WaitEntry e = Entry(s, h);
    op->OnCompleted([e](AsyncOperation&) { W().ready.push_back(e); });
}

void RunInvokes(InvokePass pass) {
    World& w = W();
    if (w.invokes.empty()) return;
    double now = Time::timeAsDouble();
    int32_t frame = Time::frameCount();
    bool early = pass == InvokePass::BeforeFirstUpdate;
    std::vector<std::shared_ptr<InvokeEntry>> due;
    for (auto& inv : w.invokes)
        if (!inv->cancelled && inv->target && inv->due <= now && inv->frame < frame &&
            (!early || inv->beforeFirstUpdate))
            due.push_back(inv);
    if (early && due.empty()) return;
    std::sort(due.begin(), due.end(),
              [](auto& a, auto& b) { return a->due != b->due ? a->due < b->due : a->seq < b->seq; });
    for (auto& inv : due) {
        // A rate shorter than the frame fires once per elapsed interval (bounded).
        for (int guard = 0; guard < 1000; ++guard) {
            if (inv->cancelled || !inv->target) break;
            MonoBehaviour* target = inv->target.get();
            if (inv->rate < 0.f) inv->cancelled = true;
            else inv->due += inv->rate > 0.f ? inv->rate : 1e-9;
            try {
                if (inv->method) {
                    inv->method();
                } else if (!target->SendMessage(inv->name)) {
                    inv->cancelled = true;
                }
            } catch (...) { Debug::LogException(std::current_exception()); }
            if (inv->rate <= 0.f || inv->due > now) break;
        }
    }
    std::erase_if(w.invokes, [](auto& inv) { return inv->cancelled || !inv->target; });
}

void WaitQueue::Grow() {
    uint32_t cap = capacity_ ? capacity_ * 2 : 256;
    auto* grown = static_cast<WaitEntry*>(std::realloc(data_, sizeof(WaitEntry) * cap));
    if (!grown) throw std::bad_alloc();
    data_ = grown;
    capacity_ = cap;
}

void TakeNextFrameWaits() {
    // The routines the last pass kept are already in `due`; waits registered anywhere else since
    // then join them. Waits registered from here on belong to the next frame.
    World& w = W();
    for (uint32_t i = 0, n = nextFrameQueue.Size(); i < n; ++i) {
        const WaitEntry& e = nextFrameQueue[i];
        if (!e.Valid() || !e.state->inUse || e.state->IsKilled()) continue;
        e.state->dueSlot = static_cast<uint32_t>(w.due.size());
        w.due.push_back(e.handle);
    }
    nextFrameQueue.Clear();
}

void RunCoroutinePass() {
    World& w = W();
    // Nothing adds to `due` during the pass (new waits go to nextFrameQueue), so its storage stays put.
    DueChain& c = dueChain;
    c.slots = w.due.data();
    c.at = c.slots;
    c.holes = 0;
    c.active = true;
    std::coroutine_handle<>* end = c.slots + w.due.size();
    while (c.at < end) {
        if (!*c.at) {
            ++c.holes;
            ++c.at;
            continue;
        }
        c.limit = c.at + std::min<ptrdiff_t>(DueChain::TransferBudget, end - c.at);
        c.stop = nullptr;
        c.live = true;
        c.at->resume(); // runs routine after routine until one leaves, ends, is killed or `limit` is reached
        c.live = false;
        if (c.at == c.limit) continue;
        // The routine in slot `at` left the list for another wait, ended or was killed.
        if (CoroutineStateHeader* s = std::exchange(c.stop, nullptr)) FinishAfterResume(s);
        ++c.holes;
        ++c.at;
    }
    c.active = false;
    w.due.resize(w.due.size() - c.holes);
    c.slots = c.at = c.limit = nullptr;
    ResumeTimers(w.scaledTimers, Time::timeAsDouble());
    ResumeTimers(w.realtimeTimers, Time::unscaledTimeAsDouble());
    if (!w.predicates.empty()) {
        std::vector<PredicateEntry> list;
        list.swap(w.predicates);
        int32_t frame = Time::frameCount();
        for (auto& p : list) {
            if (!p.entry.Valid()) continue;
            bool go = false;
            if (p.entry.frame < frame) {
                try {
                    go = p.predicate() == p.until;
                } catch (...) {
                    Debug::LogException(std::current_exception());
                    KillRoutine(StateOf(p.entry.state));
                    continue;
                }
            }
            if (go) Resume(p.entry);
            else w.predicates.push_back(std::move(p));
        }
    }
    // Completed operations and finished routines; resuming may finish more.
    for (int guard = 0; guard < 10000 && !w.ready.empty(); ++guard) ResumeList(w.ready, w.readyScratch);
}

void RunEndOfFrameWaits() { ResumeList(W().endOfFrame, W().endOfFrameScratch); }
void RunFixedWaits() { ResumeList(W().fixedWaits, W().fixedScratch); }

} // namespace detail

// ---- CoroutineHandle ---------------------------------------------------------------------------

bool CoroutineHandle::IsRunning() const {
    return state_ && state_->inUse && state_->generation == generation_ && !state_->IsKilled();
}

bool CoroutineHandle::Awaiter::await_ready() const noexcept {
    return !(target && target->inUse && target->generation == generation && !target->IsKilled());
}

void CoroutineHandle::Awaiter::Suspend(detail::CoroutineStateHeader* waiter, std::coroutine_handle<> h) const noexcept {
    if (!detail::Hosted(waiter)) return;
    waiter->dueSlot = detail::CoroutineStateHeader::NoSlot;
    detail::StateOf(target)->waiters.push_back(detail::WaitEntry{waiter, waiter->generation, Time::frameCount(), h});
}

// ---- MonoBehaviour -----------------------------------------------------------------------------

MonoBehaviour::~MonoBehaviour() = default;

CoroutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    if (!routine.valid()) return {};
    if (!IsAlive() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" +
                        (gameObject() ? gameObject()->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    detail::CoroutineState* s = detail::AllocState();
    s->root = routine.release();
    s->root.promise().state = s->hot;
    s->host = this;
    routines_.push_back(s);
    CoroutineHandle handle(s->hot, s->hot->generation);
    // It runs nested in whatever called this, maybe a routine of the next-frame pass: its waits
    // must not hand over along the pass.
    detail::DueChain& chain = detail::dueChain;
    bool live = std::exchange(chain.live, false);
    detail::Resume(detail::WaitEntry{s->hot, s->hot->generation, Time::frameCount(), s->root});
    chain.live = live && !chain.stop;
    return handle;
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& handle) {
    if (!handle.IsRunning() || detail::StateOf(handle.state())->host != this) return;
    detail::KillRoutine(detail::StateOf(handle.state()));
}

void MonoBehaviour::StopAllCoroutines() { detail::RuntimeAccess::KillRoutinesOf(this); }

void MonoBehaviour::RegisterMessage(std::string name, std::function<void()> method) {
    for (auto& m : messages_) {
        if (m.name == name) {
            m.method = std::move(method);
            return;
        }
    }
    messages_.push_back({std::move(name), std::move(method)});
}

const std::function<void()>* MonoBehaviour::FindMessage(std::string_view name) const {
    for (auto& m : messages_)
        if (m.name == name) return &m.method;
    return nullptr;
}

bool MonoBehaviour::SendMessage(std::string_view name) {
    const auto* m = FindMessage(name);
    if (!m || !*m) {
        Debug::LogError("Trying to invoke method: " + (gameObject() ? gameObject()->name() : std::string()) + "." +
                        std::string(name) + " couldn't be called.");
        return false;
    }
    auto copy = *m; // the method may re-register itself
    copy();
    return true;
}

namespace {
void AddInvoke(MonoBehaviour* self, std::string_view name, std::function<void()> method, float delay, float rate) {
    auto& w = detail::W();
    auto e = std::make_shared<detail::InvokeEntry>();
    e->target = self;
    e->name = std::string(name);
    e->method = std::move(method);
    e->due = Time::timeAsDouble() + std::max(0.f, delay);
    e->rate = rate;
    e->seq = w.seq++;
    e->frame = Time::frameCount();
    e->beforeFirstUpdate = e->frame == 0 && rate < 0.f && !(delay > 0.f);
    w.invokes.push_back(std::move(e));
}
} // namespace

void MonoBehaviour::Invoke(std::string_view name, float delay) { AddInvoke(this, name, {}, delay, -1.f); }
void MonoBehaviour::Invoke(std::string_view name, std::function<void()> method, float delay) {
    AddInvoke(this, name, std::move(method), delay, -1.f);
}
void MonoBehaviour::InvokeRepeating(std::string_view name, float delay, float rate) {
    AddInvoke(this, name, {}, delay, std::max(0.f, rate));
}
void MonoBehaviour::InvokeRepeating(std::string_view name, std::function<void()> method, float delay, float rate) {
    AddInvoke(this, name, std::move(method), delay, std::max(0.f, rate));
}

void MonoBehaviour::CancelInvoke() {
    for (auto& inv : detail::W().invokes)
        if (inv->target.get() == this) inv->cancelled = true;
}

void MonoBehaviour::CancelInvoke(std::string_view name) {
    for (auto& inv : detail::W().invokes)
        if (inv->target.get() == this && inv->name == name) inv->cancelled = true;
}

bool MonoBehaviour::IsInvoking() const {
    for (auto& inv : detail::W().invokes)
        if (inv->target.get() == this && !inv->cancelled) return true;
    return false;
}

bool MonoBehaviour::IsInvoking(std::string_view name) const {
    for (auto& inv : detail::W().invokes)
        if (inv->target.get() == this && !inv->cancelled && inv->name == name) return true;
    return false;
}

} // namespace engine
