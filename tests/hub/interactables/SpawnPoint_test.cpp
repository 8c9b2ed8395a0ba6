// Spawn points as doors: twins lit together, no use while a load runs, the prompt, and a round
// trip between two small hub scenes that lands on the other door's pose each way.
#include "hub/interactables/SpawnPoint.h"
#include "lessons/SceneContentRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/core/TravelFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Vector3;
using lh::SceneTransitionHub;
using lh::SpawnPoint;

// Builds doors that know their own scene and the scene they lead to, and checks their colours and
// the pose the player lands on. The base fixture supplies the player and the stepping through a
// load.
class SpawnPoints : public lh::test::TravelTest {
protected:
    // SpawnPosition and SpawnRotation say where a player lands who arrives at this door, not where
    // its user is sent; the user lands on the pose of the door on the other side. Each door gets a
    // material of its own, so tinting one does not show on another by accident.
    static SpawnPoint* Door(const char* name, int home, int linked, Vector3 spawnAt, Vector3 euler,
                            Color colour = {0.5f, 0.5f, 0.5f, 1.f}) {
        auto* go = engine::GameObject::Create(name);
        auto material = std::make_shared<engine::Material>("Standard");
        material->setColor(colour);
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(material);
        auto* door = go->AddComponent<SpawnPoint>();
        door->HomeScene = home;
        door->LinkedScene = linked;
        door->SpawnPosition = spawnAt;
        door->SpawnRotation = euler;
        return door;
    }
    static Color ColourOf(SpawnPoint* point) {
        return point->GetComponent<engine::MeshRenderer>()->material()->color();
    }
    // Compares within a thousandth of a unit, because a direction that comes out of a rotation is
    // rarely exact in floats.
    static bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-3f; }
};

TEST_F(SpawnPoints, TwinsLightTogetherAndTheOtherTurnsWhiteAfter) {
    // A colour that is neither the default grey nor white, so going back to it cannot be confused
    // with the white a twin gets.
    SpawnPoint* a = Door("A", 0, 1, {}, {}, {0.2f, 0.3f, 0.4f, 1.f});
    SpawnPoint* b = Door("B", 0, 1, {}, {});
    // Same home scene but a different linked scene, so it is no twin of the other two.
    SpawnPoint* other = Door("C", 0, 2, {}, {});
    Step();
    // A door does not list itself: with two doors from 0 to 1, each has one twin.
    ASSERT_EQ(a->Twins.size(), 1u);
    EXPECT_EQ(a->Twins[0].get(), b);

    a->OnFocusEnter();
    EXPECT_EQ(ColourOf(a), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(ColourOf(b), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(ColourOf(other), Color(0.5f, 0.5f, 0.5f, 1.f));
    a->OnFocusExit();
    // Only the door that had the focus gets its own colour back. Its twin was grey (0.5) before
    // and ends up white.
    EXPECT_EQ(ColourOf(a), Color(0.2f, 0.3f, 0.4f, 1.f));
    EXPECT_EQ(ColourOf(b), Color(1.f, 1.f, 1.f, 1.f));
    EXPECT_EQ(a->GetPromptText(), std::string(SpawnPoint::PromptPrefix) + lh::SceneContentRegistry::GetSceneTitle(1));
}

TEST_F(SpawnPoints, NoUseWhileASceneLoadRuns) {
    SpawnPoint* door = Door("Door", 0, 1, {}, {});
    Step();
    EXPECT_TRUE(door->CanInteract());
    SceneTransitionHub::LoadSceneAt(1, {}, engine::Quaternion::identity());
    // No frame runs between the load call and this check, so the door refuses from the moment the
    // load is requested.
    EXPECT_FALSE(door->CanInteract());
}

TEST_F(SpawnPoints, ARoundTripLandsOnTheOtherDoorsPoseEachWay) {
    // The last arguments, 0 and 1, are the scene numbers the doors use as home and linked scene
    // and must match them. The builders run on every load, so doors are new objects each time and
    // have to be looked up again after a trip.
    engine::SceneRegistry::Register(
        "HubTown",
        [](engine::Scene&) {
            Door("TownDoor", 0, 1, {2.f, 0.f, 2.f}, {0.f, 180.f, 0.f});
        },
        0);
    engine::SceneRegistry::Register(
        "HubIsland",
        [](engine::Scene&) {
            Door("IslandDoor", 1, 0, {5.f, 0.f, -1.f}, {0.f, 90.f, 0.f});
        },
        1);
    engine::SceneManager::LoadScene("HubTown");
    Step(2);

    auto* townDoor = engine::GameObject::Find("TownDoor")->GetComponent<SpawnPoint>();
    ASSERT_TRUE(townDoor->CanInteract());
    // This may destroy the door along with its scene, so the pointer is not used after this call.
    townDoor->Interact();
    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HubIsland");
    EXPECT_TRUE(Near(PlayerPosition(), {5.f, 0.f, -1.f}));
    // Island door's yaw of 90 degrees turns forward from (0, 0, 1) to (1, 0, 0); on the way back
    // the town door's 180 degrees give (0, 0, -1).
    EXPECT_TRUE(Near(player->transform()->forward(), {1.f, 0.f, 0.f}));

    engine::GameObject::Find("IslandDoor")->GetComponent<SpawnPoint>()->Interact();
    ASSERT_TRUE(StepUntil([] { return !SceneTransitionHub::IsLoading; }));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "HubTown");
    EXPECT_TRUE(Near(PlayerPosition(), {2.f, 0.f, 2.f}));
    EXPECT_TRUE(Near(player->transform()->forward(), {0.f, 0.f, -1.f}));
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "no spawn point"));
}

} // namespace
