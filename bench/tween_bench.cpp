// Tween updates against plain loops doing the same work in the same run; `ratio` is scheduler time
// over plain-loop time. The transform lanes are the ones the game uses (DOMove, DORotate, DOScale on
// root transforms); the float-field lane is kept for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenShortcuts.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float Dt = 1.f / 60000.f; // tiny frames: the tweens stay running for the whole run

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

float DurationOf(int k) { return 1.f + static_cast<float>(k % 7); }

void Report(benchmark::State& state, int n, double tweenTime, double plainTime) {
    state.counters["tweens"] = n;
    state.counters["ratio"] = plainTime > 0 ? tweenTime / plainTime : 0;
    state.counters["ns_per_tween"] = 1e9 * tweenTime / (static_cast<double>(state.iterations()) * n);
    state.counters["plain_ns"] = 1e9 * plainTime / (static_cast<double>(state.iterations()) * n);
}

// Each iteration times one tween frame, then the plain loop's frame, and reports the two.
template <class PlainFrame> void TimeAgainstPlain(benchmark::State& state, int n, PlainFrame plainFrame) {
    double tweenTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        DOTween::ManualUpdate(Dt, Dt);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        plainFrame();
        auto t2 = Clock::now();
        tweenTime += Seconds(t1 - t0);
        plainTime += Seconds(t2 - t1);
    }
    Report(state, n, tweenTime, plainTime);
}

// ---- float fields ----

struct Owner : Object {
    std::vector<float> values;
};

struct PlainFloat {
    float from, to, elapsed, duration;
    float* out;
};

void PlainFloatFrame(std::vector<PlainFloat>& items) {
    for (auto& p : items) {
        p.elapsed += Dt;
        if (p.elapsed >= p.duration) continue;
        float e = Easing::Evaluate(Ease::OutQuad, p.elapsed / p.duration);
        *p.out = p.from + (p.to - p.from) * e;
    }
    benchmark::ClobberMemory();
}

void BM_FloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Owner owner;
    owner.values.assign(n, 0.f);
    std::vector<float> plainOut(n, 0.f);
    std::vector<PlainFloat> plain(n);
    for (int k = 0; k < n; ++k) {
        Tween::To(&owner, &owner.values[k], 10.f, DurationOf(k));
        plain[k] = PlainFloat{0.f, 10.f, 0.f, DurationOf(k), &plainOut[k]};
    }
    DOTween::ManualUpdate(Dt, Dt); // start-up (start values) outside the timing

    TimeAgainstPlain(state, n, [&] { PlainFloatFrame(plain); });
    benchmark::DoNotOptimize(owner.values.data());
    benchmark::DoNotOptimize(plainOut.data());
    DOTween::KillAll();
}

// ---- transforms ----

enum class Lane { Move, Rotate, Scale };

// What a hand-written loop does for one transform tween: its own start, distance and clock.
struct PlainTransform {
    Vector3 from, delta;
    float elapsed, duration;
    Transform* target;
};

template <Lane L> void PlainTransformFrame(std::vector<PlainTransform>& items) {
    for (auto& p : items) {
        p.elapsed += Dt;
        if (p.elapsed >= p.duration) continue;
        const float t = p.elapsed / p.duration;
        const float e = -t * (t - 2.f); // OutQuad, the shortcuts' default
        const Vector3 v = p.from + p.delta * e;
        if constexpr (L == Lane::Move) p.target->setPosition(v);
        else if constexpr (L == Lane::Rotate) p.target->setRotation(Quaternion::Euler(v));
        else p.target->setLocalScale(v);
    }
    benchmark::ClobberMemory();
}

// Two sets of root objects, so the tweens and the plain loop each write their own transforms. Made
// once and kept for the process: tearing down a quarter of a million objects is not what is measured.
struct Targets {
    std::vector<Transform*> tweened, plain;
};

Targets& TargetsFor(int n) {
    static Targets targets;
    while (static_cast<int>(targets.tweened.size()) < n) {
        targets.tweened.push_back(GameObject::Create("t")->transform());
        targets.plain.push_back(GameObject::Create("p")->transform());
    }
    for (int k = 0; k < n; ++k)
        for (Transform* t : {targets.tweened[k], targets.plain[k]}) {
            t->setLocalPosition(Vector3::zero());
            t->setLocalRotation(Quaternion::identity());
            t->setLocalScale(Vector3::one());
        }
    return targets;
}

template <Lane L> void BM_TransformTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    DOTween::KillAll();
    Targets& targets = TargetsFor(n);
    const std::vector<Transform*>& tweened = targets.tweened;
    const std::vector<Transform*>& plainTargets = targets.plain;
    const Vector3 end(3.f, -2.f, 40.f);
    std::vector<PlainTransform> plain(n);
    for (int k = 0; k < n; ++k) {
        const float d = DurationOf(k);
        Vector3 from;
        if constexpr (L == Lane::Move) {
            DOMove(tweened[k], end, d);
            from = plainTargets[k]->position();
        } else if constexpr (L == Lane::Rotate) {
            DORotate(tweened[k], end, d);
            from = plainTargets[k]->eulerAngles();
        } else {
            DOScale(tweened[k], end, d);
            from = plainTargets[k]->localScale();
        }
        plain[k] = PlainTransform{from, end - from, 0.f, d, plainTargets[k]};
    }
    DOTween::ManualUpdate(Dt, Dt); // start-up (start values) outside the timing
    PlainTransformFrame<L>(plain);

    TimeAgainstPlain(state, n, [&] { PlainTransformFrame<L>(plain); });
    DOTween::KillAll();
}

void BM_MoveTweens(benchmark::State& state) { BM_TransformTweens<Lane::Move>(state); }
void BM_RotateTweens(benchmark::State& state) { BM_TransformTweens<Lane::Rotate>(state); }
void BM_ScaleTweens(benchmark::State& state) { BM_TransformTweens<Lane::Scale>(state); }

BENCHMARK(BM_FloatTweens)->Arg(10000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveTweens)->Arg(10000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RotateTweens)->Arg(10000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleTweens)->Arg(10000)->Arg(64000)->Arg(256000)->Unit(benchmark::kMicrosecond);

} // namespace
