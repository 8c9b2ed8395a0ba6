// The hub's background life: surface sounds by the marked ground under a point, with their
// cooldowns; the random mover's box; wandering characters that wait, walk and re-pick.
#include "tests/hub/HubPlayerTest.h"
#include "tests/hub/HubSounds.h"

#include "hub/player/RandomWanderMover.h"
#include "hub/player/SurfaceMarker.h"
#include "hub/player/SurfaceSoundTrigger.h"
#include "hub/player/WanderingNpc.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"

#include <algorithm>
#include <climits>

using engine::Vector3;

namespace lh::test {
namespace {

// Surface sounds are tested by calling the trigger by hand over stacked boxes and reading the list
// of sounds played. The wandering characters run by themselves: a navigation mesh is built first,
// and the tests then step frames and watch the state change. Both use simulated frames of fixed
// length, so cooldowns and waits are measured in step counts and not by the wall clock. The random
// mover needs no scene, since its point function is static and is drawn from a seeded generator.
constexpr int kGroundLayer = 8;
// Twenty frames make one simulated second, so Step(100, kDt) is 5 s.
constexpr float kDt = 0.05f;

class Surfaces : public HubPlayerTest {
protected:
    void SetUp() override {
        HubPlayerTest::SetUp();
        MakeHubSounds({SoundId::Surface1, SoundId::Surface2, SoundId::Surface3, SoundId::Surface4, SoundId::Surface5,
                       SoundId::Surface6, SoundId::Surface7});
        auto* go = engine::GameObject::Create("Feet");
        // The feet stand a quarter unit up, so ground tops between 0 and 0.08 lie 0.17 to 0.25
        // below them.
        go->transform()->setPosition({0, 0.25f, 0});
        trigger = go->AddComponent<SurfaceSoundTrigger>();
        trigger->Layers = engine::LayerMask::Bit(kGroundLayer);
        trigger->Origin = go->transform();
    }
    // Ground on the cast's layer with its top at `top`.
    static engine::BoxCollider* Ground(float top, std::optional<int> kind) {
        // The box is one unit high, so its centre sits half a unit under the wanted top: a top of
        // 0.05 puts the centre at -0.45.
        auto* box = Box("Ground", {0, top - 0.5f, 0}, {4, 1, 4}, kGroundLayer);
        if (kind) box->gameObject()->AddComponent<SurfaceMarker>()->Kind = *kind;
        return box;
    }
    SurfaceSoundTrigger* trigger = nullptr;
};

struct SurfaceCase {
    int kind;
    int sound;
    float cooldown;
};

class SurfaceKinds : public Surfaces, public ::testing::WithParamInterface<SurfaceCase> {};

// The static mapping is checked apart from the played sound, so a failure tells a wrong table from
// a missed ground hit.
TEST_P(SurfaceKinds, SoundAndCooldown) {
    const SurfaceCase& c = GetParam();
    EXPECT_EQ(static_cast<int>(SurfaceSoundTrigger::SoundForSurface(c.kind)), c.sound);
    Ground(0.f, c.kind);
    const std::string sound = "sound " + std::to_string(c.sound);
    trigger->Trigger();
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{sound});
    // This stops 0.1 s short of the cooldown: 0.2 s gives 2 steps and 2 s gives 38.
    Step(static_cast<int>((c.cooldown - 0.1f) / kDt), kDt);
    trigger->Trigger(); // still cooling
    EXPECT_EQ(SoundsPlayed().size(), 1u);
    // Three more steps pass the limit, at 0.25 s for a 0.2 s cooldown. A refused call must not
    // restart the cooldown, or the next trigger, 0.15 s after it, would be refused too.
    Step(3, kDt);
    trigger->Trigger();
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{sound, sound}));
}

// Kinds 1 to 6 map to their number plus 6, and the tested kinds outside that range fall back to
// sound 6. Cases are named by index because a test name cannot hold a minus sign, so "Kind0" is
// kind -1.
INSTANTIATE_TEST_SUITE_P(Table, SurfaceKinds,
                         ::testing::Values(SurfaceCase{-1, 6, 0.2f}, SurfaceCase{0, 6, 0.2f}, SurfaceCase{1, 7, 0.2f},
                                           SurfaceCase{2, 8, 0.2f}, SurfaceCase{3, 9, 0.2f}, SurfaceCase{4, 10, 0.2f},
                                           SurfaceCase{5, 11, 0.2f}, SurfaceCase{6, 12, 2.f}, SurfaceCase{7, 6, 0.2f}),
                         [](const auto& info) { return "Kind" + std::to_string(info.index); });

TEST_F(Surfaces, TheFirstMarkedHitDecides) {
    Ground(0.08f, std::nullopt); // nearest, unmarked
    Ground(0.05f, 3);
    Ground(0.02f, 5);
    trigger->Trigger();
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sound 9"});
    EXPECT_EQ(trigger->LastSurfaceKind, 3);
}

TEST_F(Surfaces, NoMarkedGroundIsKindZero) {
    Ground(0.f, std::nullopt);
    // A stale kind is planted so that the 0 below proves the trigger overwrote it.
    trigger->LastSurfaceKind = 4;
    trigger->Trigger();
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sound 6"});
    EXPECT_EQ(trigger->LastSurfaceKind, 0);
}

// A fixed seed repeats the same draws on each run. The z range 30 to 359 holds 330 whole numbers,
// so 20000 even draws hit each about 60 times and missing an edge is practically impossible.
TEST(RandomWanderMoverBox, SeededDrawsStayInTheBoxAndReachItsEdges) {
    for (int32_t seed : {1, 42, 0x5EED}) {
        engine::Random::InitState(seed);
        int minX = INT_MAX, maxX = INT_MIN, minZ = INT_MAX, maxZ = INT_MIN;
        for (int i = 0; i < 20000; ++i) {
            const Vector3 p = RandomWanderMover::RandomPoint();
            ASSERT_EQ(p.y, 50.f);
            minX = std::min(minX, static_cast<int>(p.x));
            maxX = std::max(maxX, static_cast<int>(p.x));
            minZ = std::min(minZ, static_cast<int>(p.z));
            maxZ = std::max(maxZ, static_cast<int>(p.z));
        }
        EXPECT_EQ(minX, -80) << seed;
        EXPECT_EQ(maxX, 179) << seed;
        EXPECT_EQ(minZ, 30) << seed;
        EXPECT_EQ(maxZ, 359) << seed;
    }
}

class Wanderers : public HubPlayerTest {
protected:
    void SetUp() override {
        HubPlayerTest::SetUp();
        engine::NavMeshGeometry ground;
        ground.AddFloor(-20, -20, 20, 20);
        engine::NavMeshBuildSettings coarse;
        // Cells as large as the agent's radius keep the build small, and a flat open floor has no
        // detail to lose.
        coarse.voxelSize = coarse.agentRadius;
        ASSERT_TRUE(engine::NavMesh::Build(ground.vertices(), ground.triangles(), coarse));
    }
    WanderingNpc* Npc(std::vector<Vector3> waypoints) {
        auto* go = engine::GameObject::Create("Villager");
        auto* npc = go->AddComponent<WanderingNpc>();
        npc->Agent = go->AddComponent<engine::NavMeshAgent>();
        // The agent and the waypoints must be in place before the test's first Step, when the
        // character starts and makes its first pick.
        npc->Waypoints = std::move(waypoints);
        return npc;
    }
};

TEST_F(Wanderers, AFailedStartSampleLeavesItWaitingWithoutADestination) {
    // The floor ends at 20, so a waypoint at 2000 has no mesh near it to sample.
    WanderingNpc* npc = Npc({{2000, 0, 2000}});
    Step(1, kDt);
    EXPECT_EQ(npc->State, WanderingNpc::Waiting);
    EXPECT_FALSE(npc->Agent->hasPath() || npc->Agent->pathPending());
    Step(100, kDt); // past the start delay and two waits: every pick fails again
    EXPECT_EQ(npc->State, WanderingNpc::Waiting);
    EXPECT_FALSE(npc->Agent->hasPath() || npc->Agent->pathPending());
}

TEST_F(Wanderers, ItsOnlyWaypointIsReachedAtOnceAndPickedAgainEveryTwoSeconds) {
    WanderingNpc* npc = Npc({{3, 0, 3}});
    Step(1, kDt);
    EXPECT_EQ(npc->State, WanderingNpc::Walking);
    std::vector<float> picks;
    bool arrivedOnce = false;
    for (int frame = 0; frame < 160; ++frame) { // 8 s
        // The state is read on both sides of the step, so a pick is counted in the frame where
        // waiting turns into walking.
        const int before = npc->State;
        Step(1, kDt);
        if (npc->State == WanderingNpc::Waiting) arrivedOnce = true;
        if (before == WanderingNpc::Waiting && npc->State == WanderingNpc::Walking)
            picks.push_back(engine::Time::time());
    }
    ASSERT_TRUE(arrivedOnce);
    ASSERT_GE(picks.size(), 3u);
    // The two-second wait plus the frames spent arriving and switching gives a gap between about
    // 2.0 and 2.2 s.
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NEAR(picks[i] - picks[i - 1], 2.1f, 0.11f);
    EXPECT_LT(Vector3::Distance(npc->transform()->position(), {3, 0, 3}), 0.2f);
}

} // namespace
} // namespace lh::test
