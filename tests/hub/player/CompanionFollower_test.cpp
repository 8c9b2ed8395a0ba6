// The companion's answer to the player's movement, as a table of where the player stands, and its
// idle flag near the destination.
#include "tests/hub/HubPlayerTest.h"

#include "hub/player/CompanionFollower.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"

#include <optional>

using engine::Vector3;

namespace lh::test {
namespace {

struct FollowCase {
    const char* name;
    Vector3 player;              // the companion stands at the origin; the player faces +z
    bool flying;                 // flight mode on, the player airborne
    std::optional<Vector3> walk; // the destination asked for
    std::optional<Vector3> warp; // where the companion was put
};

class Companion : public HubPlayerTest {
protected:
    void SetUp() override {
        HubPlayerTest::SetUp();
        engine::NavMeshGeometry ground;
        ground.AddFloor(-50, -50, 50, 50);
        engine::NavMeshBuildSettings coarse;
        coarse.voxelSize = coarse.agentRadius;
        ASSERT_TRUE(engine::NavMesh::Build(ground.vertices(), ground.triangles(), coarse));
        MakePlayer({0, 0, 0}, false);

        auto* go = engine::GameObject::Create("Companion");
        animator = go->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>("Companion");
        controller->AddParameter(std::string(CompanionFollower::IdleParam),
                                 engine::AnimatorControllerParameterType::Bool);
        controller->AddState("Walk", 1.f, true);
        animator->setRuntimeAnimatorController(controller);
        agent = go->AddComponent<engine::NavMeshAgent>();
        companion = go->AddComponent<CompanionFollower>();
        Step();
        companion->AttachToPlayer(player);
        Step();
    }

    // The companion at the origin, the player at `at` facing +z, then one movement frame's handler.
    void MovePlayerTo(Vector3 at, bool flying) {
        companion->Warp({0, 0, 0});
        flight->Active = flying;
        player->Grounded = !flying;
        player->transform()->setPosition(at);
        player->transform()->setRotation(engine::Quaternion::identity());
        player->Moved.Raise();
    }

    static bool Near(const Vector3& a, const Vector3& b, float tolerance = 0.15f) {
        return Vector3::Distance(a, b) < tolerance;
    }

    engine::Animator* animator = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    CompanionFollower* companion = nullptr;
};

class CompanionMoves : public Companion, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(CompanionMoves, AnswerThePlayersPlace) {
    const FollowCase& c = GetParam();
    MovePlayerTo(c.player, c.flying);
    if (c.walk) {
        ASSERT_TRUE(agent->hasPath() || agent->pathPending()) << c.name;
        EXPECT_TRUE(Near(agent->destination(), *c.walk)) << c.name;
    } else {
        EXPECT_FALSE(agent->hasPath() || agent->pathPending()) << c.name;
    }
    const Vector3 at = companion->transform()->position();
    EXPECT_TRUE(Near(at, c.warp.value_or(Vector3{0, 0, 0}))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompanionMoves,
    ::testing::Values(
        // Within one unit, on the player's left and level: to 2.5 on the left, a unit to the back.
        FollowCase{"sidestep", {0.9f, 0, 0}, false, Vector3{-1.6f, 0, -1.f}, std::nullopt},
        // From the player's front right: 2.5 to the right, a unit to the front.
        FollowCase{"sidestep front", {-0.5f, 0, -0.5f}, false, Vector3{2.f, 0, 0.5f}, std::nullopt},
        FollowCase{"three units: nothing", {3, 0, 0}, false, std::nullopt, std::nullopt},
        FollowCase{"ten units: on the line", {10, 0, 0}, false, Vector3{7.5f, 0, 0}, std::nullopt},
        // One storey up and near: the follow rule, 2.5 from the player along the slanted line.
        FollowCase{"a storey up", {2, 1.2f, 0}, false, Vector3{-0.144f, 0, 0}, std::nullopt},
        FollowCase{"far and grounded: warp behind", {40, 0, 0}, false, std::nullopt, Vector3{40, 0, -2.5f}},
        // The line point hangs in the air: only the wider search of flight finds the ground.
        FollowCase{"far in flight: walk", {40, 6, 0}, true, Vector3{37.53f, 0, 0}, std::nullopt},
        FollowCase{"no mesh near: no move", {60, 0, 0}, false, std::nullopt, std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Companion, IdleFlagIsUpWithinHalfAUnitOfTheDestination) {
    companion->Warp({0, 0, 0});
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    Step();
    EXPECT_FALSE(animator->GetBool(CompanionFollower::IdleParam));
    ASSERT_TRUE(StepUntil([&] { return agent->remainingDistance() < 0.5f; }, 600));
    Step();
    EXPECT_TRUE(animator->GetBool(CompanionFollower::IdleParam));
}

TEST_F(Companion, DestroyedCompanionNoLongerHearsThePlayer) {
    engine::Object::DestroyImmediate(companion->gameObject());
    player->Moved.Raise(); // would reach freed memory if still subscribed
    EXPECT_FALSE(player->Moved);
}

} // namespace
} // namespace lh::test
