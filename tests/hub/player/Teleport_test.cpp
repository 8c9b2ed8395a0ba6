// Trigger zones and teleport triggers: the layer test, the queued move on the player's next frame
// with its hold on unscaled time, the companion brought along, the message, several entries in one
// step, the effects, and the relocation event only from zones and only when someone listens.
#include "tests/hub/HubPlayerTest.h"
#include "tests/hub/HubSounds.h"

#include "core/CompanionSpawner.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "hub/player/PlayerTeleport.h"
#include "hub/player/TeleportInteractable.h"
#include "hub/player/TriggerZone.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/runtime/Time.h"

using engine::Vector3;

namespace lh::test {
namespace {

class Teleports : public HubPlayerTest {
protected:
    void SetUp() override {
        HubPlayerTest::SetUp();
        // Signals and log outlast a single test. Without this, listeners from an earlier test
        // would log each message again and the line counts below would be wrong.
        GameSignals::ResetSignals();
        EventLog::Clear();
        engine::NavMeshGeometry ground;
        ground.AddFloor(-20, -20, 20, 20);
        engine::NavMeshBuildSettings coarse;
        // A voxel as wide as the agent keeps the build small, at the price of a surface that lies
        // slightly off the floor; Near has to allow for that.
        coarse.voxelSize = coarse.agentRadius;
        ASSERT_TRUE(engine::NavMesh::Build(ground.vertices(), ground.triangles(), coarse));
        MakeHubSounds({SoundId::TriggerZone});

        MakePlayer({0, 0, 0}, false);
        engine::GameObject::Create("HubRoot")->AddComponent<GameManager>()->Player = player;
        auto* spawner = player->gameObject()->AddComponent<CompanionSpawner>();
        spawner->Companions.push_back({"pet", std::make_shared<engine::Prefab>("Pet", [](engine::GameObject& go) {
                                           go.AddComponent<engine::NavMeshAgent>();
                                           go.AddComponent<CompanionFollower>();
                                       })});
        // The id must match an entry in the list above and be set before the step, as the
        // companion is expected to exist right after it.
        UserDataStore::Data->Profile.Companions.SelectedId = "pet";
        // Puts messages into the log, where the tests can check both their text and how many there
        // were.
        GameSignals::Message->AddListener([](std::string m) { EventLog::Add("message " + m); });
        Step();
        companion = spawner->Spawned.get();
        ASSERT_NE(companion, nullptr);
    }

    engine::Transform* Point(Vector3 at, float yaw) {
        auto* go = engine::GameObject::Create("Destination");
        go->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        return go->transform();
    }
    // A trigger box around the player's feet.
    template <class T> T* Zone(const char* name, engine::Transform* destination, int32_t layers) {
        // The box reaches from the floor to a height of 2 and one unit to each side, so the player
        // at the origin is inside from the start and enters on the first physics step without
        // walking.
        auto* box = Box(name, {0, 1, 0}, {2, 2, 2});
        box->isTrigger = true;
        T* zone = box->gameObject()->template AddComponent<T>();
        zone->Destination = destination;
        zone->Layers = layers;
        return zone;
    }
    static bool Near(const Vector3& a, const Vector3& b) {
        return Vector3::Distance(a, b) < 0.15f;
    } // the mesh lies a voxel above the floor

    CompanionFollower* companion = nullptr;
};

// Layers is a bit mask, so the layer number has to be turned into its bit first.
constexpr int32_t kPlayerLayer = engine::LayerMask::Bit(PlayerController::CharacterLayerB);

TEST_F(Teleports, AnUnmaskedLayerDoesNothing) {
    auto* zone = Zone<TriggerZone>("Zone", Point({10, 0, 10}, 90), engine::LayerMask::Bit(5));
    zone->OnTriggerEnter(controller);
    EXPECT_FALSE(PlayerController::PendingAction);
    // Time runs normally here, so physics can also report the entry by itself; that one must be
    // ignored as well.
    Step(5);
    EXPECT_TRUE(Near(Pos(), {0, 0, 0}));
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_FALSE(PlayerController::PendingAction);
}

TEST_F(Teleports, TheZoneSoundsAtOnceMovesNextFrameAndHoldsTheUnscaledTenth) {
    int relocated = 0;
    // Without a listener there would be nothing to count; the teleport trigger's test adds the
    // same one and expects zero.
    SceneTransitionHub::PlayerTeleported.Add([&] { ++relocated; });
    auto* zone = Zone<TriggerZone>("Zone", Point({10, 0, 10}, 90), kPlayerLayer);
    engine::Time::setTimeScale(0.f); // no physics step: the entry is handed over by hand
    zone->OnTriggerEnter(controller);
    EXPECT_TRUE(PlayerController::PendingAction);
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sound 32"});
    EXPECT_TRUE(Near(Pos(), {0, 0, 0})); // queued, not yet run

    Step(1, 0.02f);
    EXPECT_TRUE(Near(Pos(), {10, 0, 10}));
    EXPECT_TRUE(Near(player->transform()->forward(), {1, 0, 0}));
    // Only the player component is switched off for the hold; the character controller has to be
    // back on after the move.
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(controller->enabled());
    // The destination's yaw of 90 faces +x, and the companion lands 2 units along it: x = 10 + 2.
    EXPECT_TRUE(Near(companion->transform()->position(), {12, 0, 10}));
    EXPECT_EQ(EventLog::Joined(", "), "message " + std::string(PlayerTeleport::TeleportMessage));
    EXPECT_EQ(relocated, 1);

    Step(3, 0.02f); // 0.06 s
    EXPECT_FALSE(player->enabled());
    // The time scale is still zero, so a hold counted in scaled time would never end. The 0.06 s
    // above are inside the tenth, and four more frames reach 0.14 s.
    EXPECT_TRUE(StepUntil([&] { return player->enabled(); }, 4, 0.02f));
    // Still one: the event belongs to the move and is not raised again when the hold ends.
    EXPECT_EQ(relocated, 1);
}

TEST_F(Teleports, TwoZonesInOneStepEndAtTheSecondDestination) {
    Zone<TriggerZone>("First", Point({5, 0, 0}, 0), kPlayerLayer);
    Zone<TriggerZone>("Second", Point({-5, 0, 5}, 180), kPlayerLayer);
    // Both enter in the same physics step; the player's update of that frame runs both moves.
    ASSERT_TRUE(StepUntil([&] { return !Near(Pos(), {0, 0, 0}); }, 5));
    // Both moves run in the order in which they were queued, so the later one decides place and
    // facing; a yaw of 180 looks along -z.
    EXPECT_TRUE(Near(Pos(), {-5, 0, 5}));
    EXPECT_TRUE(Near(player->transform()->forward(), {0, 0, -1}));
    EXPECT_EQ(SoundsPlayed().size(), 2u);
    // The first move is not skipped although it is overridden at once: each one sends its own
    // message.
    EXPECT_EQ(EventLog::Lines().size(), 2u);
}

TEST_F(Teleports, TheEnterEffectShowsForOneUnscaledSecond) {
    auto* zone = Zone<TriggerZone>("Zone", Point({10, 0, 10}, 0), kPlayerLayer);
    auto* effect = engine::GameObject::Create("Sparks");
    effect->SetActive(false);
    zone->EnterEffect = effect;
    engine::Time::setTimeScale(0.f);
    zone->OnTriggerEnter(controller);
    // The effect comes on with the entry itself, before the queued move has run.
    EXPECT_TRUE(effect->activeSelf());
    // Nine frames make 0.9 s, just short of the second; the following wait leaves a few frames for
    // rounding.
    Step(9, 0.1f);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(StepUntil([&] { return !effect->activeSelf(); }, 4, 0.1f));
}

TEST_F(Teleports, TheTeleportTriggerMovesTheSameWayWithoutTheRelocationEvent) {
    int relocated = 0;
    SceneTransitionHub::PlayerTeleported.Add([&] { ++relocated; });
    Zone<TeleportInteractable>("Teleport", Point({-8, 0, 3}, 90), kPlayerLayer);
    // Entered through physics this time, so the step that reports the entry and the frame that
    // runs the move are both covered.
    ASSERT_TRUE(StepUntil([&] { return !Near(Pos(), {0, 0, 0}); }, 5));
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_TRUE(Near(Pos(), {-8, 0, 3}));
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(Near(companion->transform()->position(), {-6, 0, 3}));
    EXPECT_EQ(EventLog::Joined(", "), "message " + std::string(PlayerTeleport::TeleportMessage));
    EXPECT_EQ(relocated, 0);
    // The hold applies to this trigger too, so the player must come back by itself.
    EXPECT_TRUE(StepUntil([&] { return player->enabled(); }, 10));
}

} // namespace
} // namespace lh::test
