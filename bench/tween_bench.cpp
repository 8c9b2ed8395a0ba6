// Tween updates: N running float tweens stepped by the scheduler against a plain array loop doing
// the same easing in the same run; `ratio` is scheduler time over plain-loop time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/Tween.h"

namespace {

using namespace engine;

struct Owner : Object {
    std::vector<float> values;
};

struct Plain {
    float from, to, elapsed, duration;
    float* out;
};

constexpr float Dt = 1.f / 60000.f; // tiny frames: the tweens stay running for the whole run

double PlainSeconds(std::vector<Plain>& items, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
        for (auto& p : items) {
            p.elapsed += Dt;
            if (p.elapsed >= p.duration) continue;
            float e = Easing::Evaluate(Ease::OutQuad, p.elapsed / p.duration);
            *p.out = p.from + (p.to - p.from) * e;
        }
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Owner owner;
    owner.values.assign(n, 0.f);
    std::vector<float> plainOut(n, 0.f);
    std::vector<Plain> plain(n);
    for (int k = 0; k < n; ++k) {
        float d = 1.f + static_cast<float>(k % 7);
        Tween::To(&owner, &owner.values[k], 10.f, d);
        plain[k] = Plain{0.f, 10.f, 0.f, d, &plainOut[k]};
    }
    DOTween::ManualUpdate(Dt, Dt); // start-up (start values) outside the timing

    double tweenTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        DOTween::ManualUpdate(Dt, Dt);
        benchmark::ClobberMemory();
        tweenTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        plainTime += PlainSeconds(plain, 1);
    }
    benchmark::DoNotOptimize(owner.values.data());
    benchmark::DoNotOptimize(plainOut.data());
    state.counters["tweens"] = n;
    state.counters["ratio"] = plainTime > 0 ? tweenTime / plainTime : 0;
    state.counters["ns_per_tween"] = 1e9 * tweenTime / (static_cast<double>(state.iterations()) * n);
    DOTween::KillAll();
}

BENCHMARK(BM_FloatTweens)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);

} // namespace
