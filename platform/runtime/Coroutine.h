// C++20 coroutines in the engine's style. A routine is a function returning `Coroutine`; it is
// started on a behaviour with StartCoroutine (which runs it at once up to its first wait) and
// dies with its host (destroyed or deactivated). Waits resume at fixed points of the frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/log/Assert.h"
#include "platform/runtime/AsyncOperation.h"
#include "platform/runtime/FramePool.h"

namespace engine {

class MonoBehaviour;

namespace detail {
// What a wait needs to know of a started routine without the runtime's full definition.
struct CoroutineStateHeader {
    uint32_t generation = 1; // bumped when the routine ends or is killed: older waits go stale
    bool inUse = false;
    bool running = false;
    // One byte the resumer tests after every resume: killed, finished, or parked for next frame.
    enum : uint8_t { Killed = 1, Finished = 2, Parked = 4 };
    uint8_t flags = 0;
    bool IsKilled() const { return flags & Killed; }
    uint32_t index = 0; // of the routine's cold data in the runtime
    static constexpr uint32_t NoSlot = ~0u;
    uint32_t dueSlot = NoSlot;      // its place in the next-frame pass while it waits there (or runs from it)
    std::coroutine_handle<> parked; // the suspended frame to resume next frame
};
struct CoroutineState;

struct WaitEntry {
    CoroutineStateHeader* state = nullptr;
    uint32_t generation = 0;
    int32_t frame = 0; // frame of registration
    std::coroutine_handle<> handle;
    bool Valid() const { return state->generation == generation; }
};

// A bare growable array of waits: the hot path of `co_await NextFrame{}` appends inline.
class WaitQueue {
public:
    WaitQueue() = default;
    WaitQueue(const WaitQueue&) = delete;
    WaitQueue& operator=(const WaitQueue&) = delete;
    ~WaitQueue() { std::free(data_); }

    void Push(const WaitEntry& e) {
        if (size_ == capacity_) [[unlikely]]
            Grow();
        data_[size_++] = e;
    }
    void Swap(WaitQueue& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }
    void Clear() { size_ = 0; }
    void Resize(uint32_t n) { size_ = n; } // only ever to shrink after an in-place pass
    WaitEntry* Data() { return data_; }
    uint32_t Size() const { return size_; }
    const WaitEntry& operator[](uint32_t i) const {
        LH_ASSERT(i < size_, "a wait queue entry within the queue");
        return data_[i];
    }
    const WaitEntry* Data() const { return data_; }

private:
    void Grow();
    WaitEntry* data_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

// Filled by awaiters, taken by the runtime at the start of every frame.
inline WaitQueue nextFrameQueue; // reset by Runtime::Reset (with the world)
inline int32_t currentFrame = 0; // reset by Runtime::Reset (with the world)

// The next-frame pass: a list of suspended frames that resume one another by symmetric transfer.
// A routine that waits for the next frame again keeps its slot (written only when it moves down
// over a hole) and hands over to the next slot; the runtime steps in only when a routine leaves
// the list, ends or is killed. A routine killed while waiting has its slot emptied at once, so
// nothing is checked per resume.
struct DueChain {
    std::coroutine_handle<>* slots = nullptr;
    std::coroutine_handle<>* at = nullptr;    // the slot being run
    std::coroutine_handle<>* limit = nullptr; // where the pass hands back to the runtime
    uint32_t holes = 0;                       // slots left empty so far: a kept routine moves down by this many
    bool live = false;                        // the innermost resumer is the pass: NextFrame hands over
    bool active = false;                      // the pass is under way; the routine in slot `at` is running
    CoroutineStateHeader* stop = nullptr;     // the running routine ended or was killed
    // Transfers before the stack unwinds to the runtime: builds without optimisation do not turn
    // the transfers into tail calls.
    static constexpr uint32_t TransferBudget = 128;

    uint32_t RunningSlot() const { return static_cast<uint32_t>(at - slots); }

    std::coroutine_handle<> Park(std::coroutine_handle<> h, CoroutineStateHeader* s) noexcept {
        std::coroutine_handle<>* cur = at;
        if (holes) [[unlikely]] {
            std::coroutine_handle<>* to = cur - holes;
            *to = h;
            s->dueSlot = static_cast<uint32_t>(to - slots);
        } else if (*cur != h) [[unlikely]] {
            *cur = h; // waits now from a nested routine
        }
        while (++cur < limit) {
            std::coroutine_handle<> next = *cur;
            if (next) [[likely]] {
                at = cur;
                return next;
            }
            ++holes; // a killed routine's slot
        }
        at = cur;
        return std::noop_coroutine();
    }
};
inline DueChain dueChain; // outlives resets: set afresh at the start of each pass
} // namespace detail

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().continuation;
            if (next) return next;
            if (auto* s = h.promise().state) {
                s->flags |= detail::CoroutineStateHeader::Finished;
                if (detail::dueChain.live) { // the runtime frees it; the pass goes on after
                    detail::dueChain.stop = s;
                    detail::dueChain.live = false;
                }
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
        detail::CoroutineStateHeader* state = nullptr; // the started routine this frame runs under

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        static void* operator new(std::size_t bytes) { return detail::FramePool::Allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { detail::FramePool::Free(p, bytes); }
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another runs it as part of the caller: it starts at once and the
    // caller goes on when it ends (its exception, if any, is rethrown in the caller).
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().state = parent.promise().state;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{h_}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// A started routine, as returned by StartCoroutine; used to stop it or to wait for its end.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    CoroutineHandle(detail::CoroutineStateHeader* s, uint32_t gen) : state_(s), generation_(gen) {}
    // False from the moment the routine ends or is stopped; a stale handle never names a later routine.
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    detail::CoroutineStateHeader* state() const { return state_; }
    uint32_t generation() const { return generation_; }
    bool operator==(const CoroutineHandle&) const = default;

    struct Awaiter {
        detail::CoroutineStateHeader* target;
        uint32_t generation;
        bool await_ready() const noexcept;
        template <class P> void await_suspend(std::coroutine_handle<P> h) noexcept { Suspend(h.promise().state, h); }
        void await_resume() const noexcept {}
        void Suspend(detail::CoroutineStateHeader* waiter, std::coroutine_handle<> h) const noexcept;
    };
    // Resumes the waiter after the routine's end (at once when it already ended or was stopped).
    Awaiter operator co_await() const noexcept { return Awaiter{state_, generation_}; }

private:
    detail::CoroutineStateHeader* state_ = nullptr;
    uint32_t generation_ = 0;
};

namespace detail {
// Registration of a suspended routine with the scheduler; defined in the runtime.
void WaitNextFrame(CoroutineStateHeader* s, std::coroutine_handle<> h);
void WaitScaled(CoroutineStateHeader* s, std::coroutine_handle<> h, float seconds);
void WaitRealtime(CoroutineStateHeader* s, std::coroutine_handle<> h, float seconds);
void WaitEndOfFrame(CoroutineStateHeader* s, std::coroutine_handle<> h);
void WaitFixedUpdate(CoroutineStateHeader* s, std::coroutine_handle<> h);
void WaitPredicate(CoroutineStateHeader* s, std::coroutine_handle<> h, std::function<bool()> pred, bool until);
void WaitOperation(CoroutineStateHeader* s, std::coroutine_handle<> h, std::shared_ptr<AsyncOperation> op);

template <class Derived> struct LeafAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        static_cast<Derived*>(this)->Register(h.promise().state, h);
    }
};
} // namespace detail

// `co_await NextFrame{}`: the engine's `yield return null`; resumes after the next frame's Updates.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        detail::CoroutineStateHeader* s = h.promise().state;
        if (s && detail::dueChain.live) [[likely]]
            return detail::dueChain.Park(h, s);
        // Resumed from elsewhere: only note it here, the resumer queues it.
        if (s) {
            s->parked = h;
            s->flags |= detail::CoroutineStateHeader::Parked;
        } else {
            detail::WaitNextFrame(s, h);
        }
        return std::noop_coroutine();
    }
};

// Scaled game time; resumes in the first frame whose time reaches start + seconds (never the same frame).
struct WaitForSeconds : detail::LeafAwaiter<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void Register(detail::CoroutineStateHeader* s, std::coroutine_handle<> h) { detail::WaitScaled(s, h, seconds); }
};

// Unscaled time: runs on while the time scale is 0.
struct WaitForSecondsRealtime : detail::LeafAwaiter<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void Register(detail::CoroutineStateHeader* s, std::coroutine_handle<> h) { detail::WaitRealtime(s, h, seconds); }
};

// After this frame's render hooks, before the destroys called since and the scene step.
struct WaitForEndOfFrame : detail::LeafAwaiter<WaitForEndOfFrame> {
    void Register(detail::CoroutineStateHeader* s, std::coroutine_handle<> h) { detail::WaitEndOfFrame(s, h); }
};
using EndOfFrame = WaitForEndOfFrame;

// After the next fixed step's FixedUpdate and physics; none run while the time scale is 0.
struct WaitForFixedUpdate : detail::LeafAwaiter<WaitForFixedUpdate> {
    void Register(detail::CoroutineStateHeader* s, std::coroutine_handle<> h) { detail::WaitFixedUpdate(s, h); }
};

namespace detail {
// The awaiters below keep what they own on the heap behind a plain pointer and hand it to the
// scheduler: GCC 12 may destroy a non-trivial temporary of a co_await expression twice, which would
// release a captured shared_ptr twice. A trivially destructible awaiter is immune.
template <bool Until> struct PredicateAwaiter {
    std::function<bool()>* predicate;
    template <class F> explicit PredicateAwaiter(F&& p) : predicate(new std::function<bool()>(std::forward<F>(p))) {}
    bool await_ready() const {
        bool holds = (*predicate)() == Until;
        if (holds) delete predicate;
        return holds;
    }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        std::function<bool()> owned = std::move(*predicate);
        delete predicate;
        detail::WaitPredicate(h.promise().state, h, std::move(owned), Until);
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Checked once per frame after Update; when already true at the wait, the routine goes on at once.
struct WaitUntil : detail::PredicateAwaiter<true> {
    template <class F> explicit WaitUntil(F&& p) : PredicateAwaiter(std::forward<F>(p)) {}
};

struct WaitWhile : detail::PredicateAwaiter<false> {
    template <class F> explicit WaitWhile(F&& p) : PredicateAwaiter(std::forward<F>(p)) {}
};

// `co_await op` for any async operation: resumes in the coroutine pass of the frame it completes
// (at once when it already has).
// Holds a plain pointer (see PredicateAwaiter): the operand keeps the operation alive for the
// whole co_await expression, and the scheduler takes its own reference while waiting.
template <class T> struct OperationAwaiter {
    T* op;
    bool await_ready() const noexcept { return !op || op->isDone(); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        detail::WaitOperation(h.promise().state, h, op->shared_from_this());
    }
    void await_resume() const noexcept {}
};

template <class T, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, T>>>
OperationAwaiter<T> operator co_await(const std::shared_ptr<T>& op) {
    return OperationAwaiter<T>{op.get()};
}

} // namespace engine
