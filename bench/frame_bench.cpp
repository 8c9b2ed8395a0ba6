// Frame dispatch and coroutine resumes against plain baselines measured in the same run.
// Each benchmark reports `ratio` = engine time / baseline time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/runtime/FramePool.h"
#include "platform/runtime/Runtime.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct Ticker : MonoBehaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// The baseline: the same objects' Update through a plain loop of virtual calls.
void PlainLoop(const std::vector<MonoBehaviour*>& list) {
    for (MonoBehaviour* b : list) b->Update();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_FrameDispatch(benchmark::State& state) {
    Runtime::Reset();
    const int n = static_cast<int>(state.range(0));
    std::vector<MonoBehaviour*> list;
    for (int i = 0; i < n; ++i) list.push_back(GameObject::Create("t")->AddComponent<Ticker>());
    Runtime::Step(0.016f); // past Start
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Runtime::Step(0.016f);
        auto t1 = Clock::now();
        PlainLoop(list);
        auto t2 = Clock::now();
        engineTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
    }
    state.counters["ratio"] = engineTime / plainTime;
    Runtime::Reset();
}
BENCHMARK(BM_FrameDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Waiter : MonoBehaviour {
    Coroutine EveryFrame() {
        for (;;) co_await NextFrame{};
    }
    Coroutine Sleep(float s) {
        for (;;) co_await WaitForSeconds(s);
    }
};

// A bare coroutine resumed by hand: the least a scheduler can do. Its frames come from the same
// pool as the engine's, so the two differ only in scheduling.
struct RawTask {
    struct promise_type {
        static void* operator new(std::size_t bytes) { return detail::FramePool::Allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { detail::FramePool::Free(p, bytes); }
        RawTask get_return_object() { return RawTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};

RawTask RawLoop() {
    for (;;) co_await std::suspend_always{};
}

void BM_CoroutineResume(benchmark::State& state) {
    Runtime::Reset();
    const int n = static_cast<int>(state.range(0));
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < n; ++i) host->StartCoroutine(host->EveryFrame());
    std::vector<RawTask> raw;
    for (int i = 0; i < n; ++i) raw.push_back(RawLoop());
    Runtime::Step(0.016f);
    double engineTime = 0, rawTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Runtime::Step(0.016f);
        auto t1 = Clock::now();
        for (auto& t : raw) t.h.resume();
        auto t2 = Clock::now();
        engineTime += Seconds(t1 - t0);
        rawTime += Seconds(t2 - t1);
    }
    // The engine's time is a whole frame (clock, passes, hooks), not only the resumes.
    double resumes = static_cast<double>(state.iterations()) * n;
    state.counters["ratio"] = engineTime / rawTime;
    state.counters["ns_per_resume"] = engineTime * 1e9 / resumes;
    state.counters["raw_ns_per_resume"] = rawTime * 1e9 / resumes;
    for (auto& t : raw) t.h.destroy();
    Runtime::Reset();
}
BENCHMARK(BM_CoroutineResume)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Sleepers must cost nothing per frame: a frame with 10,000 long sleepers and a few that wake
// each frame against a frame with only the few.
void BM_SleepersCostNothing(benchmark::State& state) {
    auto frameTime = [](int sleepers, int iterations) {
        Runtime::Reset();
        auto* host = GameObject::Create("host")->AddComponent<Waiter>();
        for (int i = 0; i < sleepers; ++i) host->StartCoroutine(host->Sleep(1.0e6f));
        for (int i = 0; i < 16; ++i) host->StartCoroutine(host->Sleep(0.001f));
        Runtime::Step(0.016f);
        auto t0 = Clock::now();
        for (int i = 0; i < iterations; ++i) Runtime::Step(0.016f);
        double t = Seconds(Clock::now() - t0);
        Runtime::Reset();
        return t;
    };
    double with = 0, without = 0;
    for (auto _ : state) {
        with += frameTime(static_cast<int>(state.range(0)), 200);
        without += frameTime(0, 200);
    }
    state.counters["ratio"] = with / without;
}
BENCHMARK(BM_SleepersCostNothing)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
