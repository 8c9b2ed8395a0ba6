// FlockManager.Update over 1,000 and 10,000 seeded agents (default settings, no colliders, so
// every sphere cast meets nothing; the spawn radius grows with the count for a steady density),
// through the components and the compute stand-in, against a plain pass over a struct array in the
// same run: a uniform grid for the same neighbour sums, the same steering arithmetic and the
// positions written back. Reports `ratio` = components / plain; goal: within 1.5 at both sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "scene_components/effects/FlockAgent.h"
#include "scene_components/effects/FlockCompute.h"
#include "scene_components/effects/FlockManager.h"
#include "scene_components/effects/FlockSettings.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Seed lays out one set of positions and directions, and both sides start from it: game objects
// under a FlockManager, and a PlainFlock over a struct array. PlainFlock sorts its boids into a
// grid, sums up each one's neighbours in Gather and then moves them in Steer. In each round the
// scene and the PlainFlock are built afresh and given an untimed first update, before ten updates
// of that side are timed.
constexpr int UpdatesPerRound = 10;
constexpr float Dt = 1.f / 60.f;

// Position, forward and velocity carry over between updates; the other fields are neighbour sums
// that Gather clears and refills and Steer uses up.
struct Boid {
    Vector3 position, forward, velocity;
    Vector3 heading, centre, separation;
    int count = 0;
};

// Growing by the cube root keeps the density: 1,000 agents get a radius of 10 and 10,000 about
// 21.5, ten times the volume for ten times the agents.
float SpawnRadius(int n) { return 10.f * std::cbrt(static_cast<float>(n) / 1000.f); }

void Seed(int n, std::vector<Vector3>& positions, std::vector<Vector3>& forwards) {
    Random::InitState(2718);
    const float radius = SpawnRadius(n);
    positions.resize(static_cast<size_t>(n));
    forwards.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        positions[static_cast<size_t>(i)] = Random::insideUnitSphere() * radius;
        Vector3 f = Random::insideUnitSphere();
        forwards[static_cast<size_t>(i)] = f.sqrMagnitude() > 1e-6f ? f.normalized() : Vector3(0.f, 0.f, 1.f);
    }
}

// The plain pass: a grid of cells one view radius wide, rebuilt each update.
class PlainFlock {
public:
    // Keeps a reference to the settings, which must outlive the flock; forwards must be at least
    // as long as positions.
    PlainFlock(const std::vector<Vector3>& positions, const std::vector<Vector3>& forwards, const lh::FlockSettings& s)
        : s_(s) {
        boids_.resize(positions.size());
        for (size_t i = 0; i < boids_.size(); ++i) {
            boids_[i].position = positions[i];
            boids_[i].forward = forwards[i];
            boids_[i].velocity = forwards[i] * ((s.minSpeed + s.maxSpeed) / 2.f);
        }
    }

    // The sums are finished for the whole flock before any boid moves, so they steer by the same
    // snapshot; in one merged loop, later boids would see moved neighbours. Needs at least one
    // boid, as Gather reads the first.
    void Update(float dt) {
        Gather();
        for (Boid& b : boids_) Steer(b, dt);
    }

private:
    void Gather() {
        const float view2 = s_.viewRadius * s_.viewRadius, sep2 = s_.separationRadius * s_.separationRadius;
        // Slightly wider than the larger radius, so a neighbour within either radius lies at most
        // one cell away even after rounding, and the search of adjacent cells finds it.
        const float cell = std::max(s_.viewRadius, s_.separationRadius) * 1.001f;
        Vector3 lo = boids_[0].position, hi = lo;
        for (const Boid& b : boids_) {
            lo = Vector3::Min(lo, b.position);
            hi = Vector3::Max(hi, b.position);
        }
        const int dx = static_cast<int>((hi.x - lo.x) / cell) + 1, dy = static_cast<int>((hi.y - lo.y) / cell) + 1,
                  dz = static_cast<int>((hi.z - lo.z) / cell) + 1;
        // v is never below l, so the cast rounds down, and the min keeps a boid at the upper bound
        // inside the last cell. An axis 20 long with cells of 2.5 has 9 cells, 0 to 8.
        auto coord = [&](float v, float l, int d) { return std::min(d - 1, static_cast<int>((v - l) / cell)); };
        cellOf_.resize(boids_.size());
        start_.assign(static_cast<size_t>(dx * dy * dz + 1), 0);
        for (size_t i = 0; i < boids_.size(); ++i) {
            const Vector3& p = boids_[i].position;
            cellOf_[i] = (coord(p.z, lo.z, dz) * dy + coord(p.y, lo.y, dy)) * dx + coord(p.x, lo.x, dx);
            ++start_[static_cast<size_t>(cellOf_[i]) + 1];
        }
        // Counts were stored one place up, so a running sum turns them into ranges: cells holding
        // 2, 0 and 3 boids give 0, 2, 0, 3 and then 0, 2, 2, 5. Cell c owns the members from
        // start_[c] up to, but not including, start_[c + 1].
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        members_.resize(boids_.size());
        // A copy, because the write positions advance as members are placed, while the search
        // below still needs start_ unchanged.
        fill_.assign(start_.begin(), start_.end() - 1);
        for (size_t i = 0; i < boids_.size(); ++i)
            members_[static_cast<size_t>(fill_[cellOf_[i]]++)] = static_cast<int>(i);
        for (size_t i = 0; i < boids_.size(); ++i) {
            Boid& self = boids_[i];
            self.heading = self.centre = self.separation = Vector3::zero();
            self.count = 0;
            const int cx = coord(self.position.x, lo.x, dx), cy = coord(self.position.y, lo.y, dy),
                      cz = coord(self.position.z, lo.z, dz);
            for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, dz - 1); ++z)
                for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, dy - 1); ++y)
                    for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, dx - 1); ++x) {
                        const int c = (z * dy + y) * dx + x;
                        for (int k = start_[static_cast<size_t>(c)]; k < start_[static_cast<size_t>(c) + 1]; ++k) {
                            const size_t j = static_cast<size_t>(members_[static_cast<size_t>(k)]);
                            if (j == i) continue;
                            const Vector3 o = boids_[j].position - self.position;
                            const float sq = o.x * o.x + o.y * o.y + o.z * o.z;
                            if (sq < view2) {
                                self.count += 1;
                                self.heading += boids_[j].forward;
                                self.centre += boids_[j].position;
                            }
                            // Dividing by the squared distance makes the push one over the
                            // distance: 0.5 at 2 units. Zero distance is left out because it would
                            // divide by zero.
                            if (sq < sep2 && sq > 0.f) self.separation -= o / sq;
                        }
                    }
        }
    }

    // The change of velocity needed to fly along v at top speed, cut to the length maxSteer. With
    // a maxSpeed of 5, a velocity of (3, 0, 0) and v along z, it is (-3, 0, 5), about 5.8 long
    // before the cut.
    Vector3 SteerTowards(const Boid& b, const Vector3& v) const {
        Vector3 w = v.normalized() * s_.maxSpeed - b.velocity;
        if (w.magnitude() > s_.maxSteer) w = w.normalized() * s_.maxSteer;
        return w;
    }

    void Steer(Boid& b, float dt) const {
        Vector3 acceleration = Vector3::zero();
        if (b.count != 0) {
            b.centre = b.centre / static_cast<float>(b.count);
            acceleration += SteerTowards(b, b.heading) * s_.alignmentWeight +
                            SteerTowards(b, b.centre - b.position) * s_.cohesionWeight +
                            SteerTowards(b, b.separation) * s_.separationWeight;
        }
        b.velocity += acceleration * dt;
        float speed = b.velocity.magnitude();
        // A boid at rest has no direction of its own and keeps its forward; the clamp below then
        // moves it that way at minSpeed.
        const Vector3 dir = speed > 0.f ? b.velocity / speed : b.forward;
        speed = std::clamp(speed, s_.minSpeed, s_.maxSpeed);
        b.velocity = dir * speed;
        b.position += b.velocity * dt;
        b.forward = dir;
    }

    const lh::FlockSettings& s_;
    std::vector<Boid> boids_;
    std::vector<int> cellOf_, start_, members_, fill_;
};

void BM_FlockManagerUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Vector3> positions, forwards;
    Seed(n, positions, forwards);
    auto settings = std::make_shared<lh::FlockSettings>("Flock");
    double ours = 0.0, plain = 0.0;
    for (auto _ : state) {
        Runtime::Reset();
        for (int i = 0; i < n; ++i) {
            auto* go = GameObject::Create("Agent");
            go->transform()->setPosition(positions[static_cast<size_t>(i)]);
            go->transform()->setForward(forwards[static_cast<size_t>(i)]);
            go->AddComponent<lh::FlockAgent>();
        }
        auto* host = GameObject::Create("Flock");
        // Kept inactive until both fields are set, so that the manager does not start up without
        // them.
        host->SetActive(false);
        auto* manager = host->AddComponent<lh::FlockManager>();
        manager->settings = settings;
        manager->computeShader = lh::FlockCompute::CreateShader();
        host->SetActive(true);
        Runtime::StepFrames(1, Dt); // Start, and a first update
        auto t0 = Clock::now();
        // Called directly, so the rest of the engine's frame stays out of the measured time.
        for (int k = 0; k < UpdatesPerRound; ++k) manager->Update();
        auto t1 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();

        PlainFlock flock(positions, forwards, *settings);
        flock.Update(Dt);
        auto t2 = Clock::now();
        for (int k = 0; k < UpdatesPerRound; ++k) flock.Update(Dt);
        auto t3 = Clock::now();
        plain += std::chrono::duration<double>(t3 - t2).count();
        benchmark::DoNotOptimize(flock);
    }
    const double updates = static_cast<double>(state.iterations()) * UpdatesPerRound;
    state.counters["ours_ms"] = ours / updates * 1e3;
    state.counters["plain_ms"] = plain / updates * 1e3;
    state.counters["ratio"] = ours / plain;
    Runtime::Reset();
}
BENCHMARK(BM_FlockManagerUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
