// The scene content registry and the target locations: the graphs, the object lists following
// scene travel, and where the guide line leads for targets here, on another floor or in another
// scene, with the set-up errors it reports.
#include "core/SceneTransitionHub.h"
#include "hub/interactables/HubInteractable.h"
#include "hub/interactables/InteractableObject.h"
#include "hub/interactables/InteractablePart.h"
#include "hub/interactables/SpawnPoint.h"
#include "hub/player/PlayerController.h"
#include "lessons/AreaPortal.h"
#include "lessons/HubStartupHook.h"
#include "lessons/LessonController.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/LocatedObject.h"
#include "lessons/SceneContentRegistry.h"
#include "lessons/SceneIndexTarget.h"
#include "lessons/TargetAsset.h"
#include "platform/physics/BoxCollider.h"
#include "platform/text/StringUtil.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace lh;
using engine::Vector3;

// Builds small scenes out of portals, doors and objects, announces an arrival and asks where the
// guide line should lead. The arrival makes SceneContentRegistry collect what is in the scene, and
// LevelContentSpawner then works from those lists, the player's position and the fixed scene
// graph. An object made after the last arrival is therefore unknown until the next Arrive. The
// hub, the registry and the spawner all keep static state, so SetUp resets them before the
// start-up hook subscribes its handlers; a reset after it would drop them again.
class TargetLocations : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneTransitionHub::Reset();
        SceneContentRegistry::Reset();
        LevelContentSpawner::Reset();
        HubStartupHook::Install();
        player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
    }

    // Stands in one area and leads to another, one way only; a passage in both directions takes
    // two portals. The height matters, because the player's area is judged from the portals near
    // his level.
    AreaPortal* Portal(int area, int leadsTo, Vector3 at) {
        auto* go = engine::GameObject::Create("Portal" + std::to_string(area) + "-" + std::to_string(leadsTo));
        go->transform()->setPosition(at);
        auto* portal = go->AddComponent<AreaPortal>();
        portal->Area = area;
        portal->LeadsTo = leadsTo;
        return portal;
    }
    // Sets the object's own position and SpawnPosition to the same point. The rotation is in
    // degrees and gives the facing from which a door without an anchor works out its point.
    SpawnPoint* Door(int home, int linked, Vector3 spawnAt, Vector3 euler) {
        auto* go = engine::GameObject::Create("Door" + std::to_string(home) + "-" + std::to_string(linked));
        go->transform()->setPosition(spawnAt);
        auto* door = go->AddComponent<SpawnPoint>();
        door->HomeScene = home;
        door->LinkedScene = linked;
        door->SpawnPosition = spawnAt;
        door->SpawnRotation = euler;
        return door;
    }
    void PlayerAt(Vector3 at) { player->transform()->setPosition(at); }
    // The scene number is set before the event is raised, so that the handlers already see the new
    // scene.
    void Arrive(int scene) {
        SceneTransitionHub::CurrentSceneIndex = scene;
        SceneTransitionHub::SceneArrived.Raise();
    }
    static void ExpectNear(const std::optional<Vector3>& actual, Vector3 expected) {
        // A failed ASSERT leaves this helper, so an empty result is never dereferenced below.
        ASSERT_TRUE(actual.has_value());
        EXPECT_NEAR(actual->x, expected.x, 1e-4f);
        EXPECT_NEAR(actual->y, expected.y, 1e-4f);
        EXPECT_NEAR(actual->z, expected.z, 1e-4f);
    }

    // Puts the part on a child object, so that it can be destroyed while its owner lives on.
    static engine::Ref<InteractablePart> Part(engine::GameObject* owner) {
        return engine::GameObject::Create("Part", owner->transform())->AddComponent<InteractablePart>();
    }

    PlayerController* player = nullptr;
};

TEST_F(TargetLocations, GraphsHoldBothDirectionsAndEveryScenesAreas) {
    const auto& links = SceneContentRegistry::SceneLinks;
    ASSERT_EQ(links.size(), 17u);
    // Island declares its link to Harbour; both ends know it.
    EXPECT_NE(std::find(links.at(1).begin(), links.at(1).end(), 2), links.at(1).end());
    EXPECT_NE(std::find(links.at(2).begin(), links.at(2).end(), 1), links.at(2).end());
    // Area numbers need not start at 0: this scene lists 1 and 2, while scene 2 has the single
    // area 0.
    EXPECT_EQ(SceneContentRegistry::SceneAreas.at(0), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(SceneContentRegistry::SceneAreas.at(2), (std::vector<int32_t>{0}));

    EXPECT_EQ(SceneContentRegistry::GetSceneDisplayName(0), SceneContentRegistry::SceneName0);
    // Scenes 0 and 16 are the two ends of the 17; a number outside them, such as 42, is returned
    // as its digits.
    EXPECT_EQ(SceneContentRegistry::GetSceneDisplayName(16), SceneContentRegistry::SceneName16);
    EXPECT_EQ(SceneContentRegistry::GetSceneTitle(1), "HubIsland");
    EXPECT_EQ(SceneContentRegistry::GetSceneDisplayName(42), "42");
}

// A load start only marks the lists stale, and the arrival collects them anew. Inactive objects
// must be found too, because a target may be hidden until the guide line leads to it.
TEST_F(TargetLocations, ListsAreStaleFromLoadStartAndRecollectedOnArrival) {
    auto* root = engine::GameObject::Create("Room");
    auto* hidden = engine::GameObject::Create("Hidden", root->transform());
    hidden->AddComponent<TargetedSceneObject>();
    hidden->SetActive(false);
    engine::GameObject::Create("Anchor", root->transform())->AddComponent<ObjectAnchor>();
    Portal(0, 1, {});
    Door(0, 2, {}, {});
    engine::GameObject::Create("Lamp")->AddComponent<InteractableObject>();
    // A plain interactable is no target of the guide line's list.
    engine::GameObject::Create("Switch")->AddComponent<HubInteractable>();

    Arrive(0);
    EXPECT_TRUE(SceneContentRegistry::IsReady);
    EXPECT_EQ(SceneContentRegistry::TargetObjects.size(), 1u) << "inactive objects are listed too";
    EXPECT_EQ(SceneContentRegistry::ObjectAnchors.size(), 1u);
    EXPECT_EQ(SceneContentRegistry::AreaPortals.size(), 1u);
    EXPECT_EQ(SceneContentRegistry::SpawnPoints.size(), 1u);
    EXPECT_EQ(SceneContentRegistry::Interactables.size(), 1u);

    SceneTransitionHub::SceneLoadStarted.Raise(3);
    EXPECT_FALSE(SceneContentRegistry::IsReady);

    // A second start-up does not subscribe twice, and each arrival replaces the lists.
    HubStartupHook::Install();
    // Two arrivals in a row would leave three entries instead of one if the lists were added to
    // and not replaced.
    Arrive(0);
    Arrive(0);
    EXPECT_TRUE(SceneContentRegistry::IsReady);
    EXPECT_EQ(SceneContentRegistry::TargetObjects.size(), 1u);
    EXPECT_EQ(SceneContentRegistry::AreaPortals.size(), 1u);
}

// SetUp has already installed the hook, so the count of 1 comes after three runs. Installing has
// to work again after a reset, so it cannot rest on having once been done.
TEST_F(TargetLocations, StartUpSubscribesTheRewardTripOnceHoweverOftenItRuns) {
    HubStartupHook::Install();
    HubStartupHook::Install();
    EXPECT_EQ(SceneTransitionHub::HubReady.Count(), 1u);
    // A reset of scene travel drops the handler; the next start-up brings it back.
    SceneTransitionHub::Reset();
    HubStartupHook::Install();
    ASSERT_EQ(SceneTransitionHub::HubReady.Count(), 1u);

    auto* lessons = engine::GameObject::Create("Lessons")->AddComponent<LessonController>();
    // The controller may have subscribers of its own, so the check is for one more and not for a
    // total.
    const size_t before = lessons->SectionCompleted.Count();
    SceneTransitionHub::HubReady.Raise();
    EXPECT_EQ(lessons->SectionCompleted.Count(), before + 1) << "the reward trip follows the lessons";
}

// The target lies in area 0. From height 0 the player is in that area and gets the object's place;
// from height 5 he is in area 1 and is led to the portal towards 0 on his own floor.
TEST_F(TargetLocations, TargetHereResolvesToItsObjectAndFromAnotherFloorToThePortal) {
    Portal(0, 1, {0, 0, 0});
    Portal(1, 0, {0, 5, 0});
    auto target = std::make_shared<ObjectTarget>("Globe", 0, 0);
    auto* globe = engine::GameObject::Create("Globe");
    globe->transform()->setPosition({3, 0, 3});
    globe->AddComponent<TargetedSceneObject>()->Target = target;
    globe->SetActive(false);
    // Another object target's entry is passed over.
    engine::GameObject::Create("Other")->AddComponent<TargetedSceneObject>()->Target =
        std::make_shared<ObjectTarget>("Other", 0, 0);
    Arrive(0);

    PlayerAt({1, 0, 0});
    ExpectNear(LevelContentSpawner::GetTargetLocation(*target), {3, 0, 3});
    EXPECT_TRUE(globe->activeSelf()) << "the target's object is shown";

    PlayerAt({1, 5, 0});
    ExpectNear(LevelContentSpawner::GetTargetLocation(*target), {0, 5, 0});
    // The lookup leaves the area it found in a static, and the spawn index read below agrees with
    // it.
    EXPECT_EQ(LevelContentSpawner::CurrentArea, 1);
    EXPECT_EQ(SceneTransitionHub::GetLevelSpawnIndex(), 1);
}

// The portal with the smallest height difference sets the level, and the nearest of those close to
// that level decides. From the origin, portal 1 is level with the player; portal 3, 1.5 higher,
// still counts, while portal 2 at 2.5 does not. Portal 3 wins because it is about 6.2 away against
// 10.
TEST_F(TargetLocations, AreaIsDecidedByTheNearestPortalOnThePlayersLevel) {
    struct Case {
        const char* name;
        Vector3 player;
        int expected;
    };
    Portal(1, 0, {10, 0, 0});
    Portal(2, 0, {3, 2.5f, 0}); // nearer, but 2.5 above the closest level
    Portal(3, 0, {6, 1.5f, 0});
    Arrive(0);
    for (const Case& c : {Case{"nearer portal within the level", {0, 0, 0}, 3},
                          Case{"far portal on the exact level loses to a nearer one", {9, 0, 0}, 1},
                          Case{"upper floor", {3, 3, 0}, 2}}) {
        PlayerAt(c.player);
        EXPECT_EQ(LevelContentSpawner::DetermineCurrentArea(), c.expected) << c.name;
    }
    // Without portals there is nothing to judge by, and the area falls back to 0.
    SceneContentRegistry::AreaPortals.clear();
    EXPECT_EQ(LevelContentSpawner::DetermineCurrentArea(), 0);
}

TEST_F(TargetLocations, AnotherSceneThroughAThirdSceneLeadsToTheDoorTowardsIt) {
    // Castle (4) links to Forest (3), Forest to Town (0): from the castle the way to town goes
    // through the forest. The door has no anchor: the point is 2.5 behind its facing.
    Door(4, 8, {50, 0, 0}, {});
    // Turned by 90 degrees the door faces along x, so 2.5 behind it is 10 - 2.5 = 7.5. The door at
    // 50 leads to scene 8 and must be passed over.
    Door(4, 3, {10, 0, 0}, {0, 90, 0});
    Arrive(4);
    auto target = std::make_shared<ObjectTarget>("TownWell", 0, 0);
    ExpectNear(LevelContentSpawner::GetTargetLocation(*target), {7.5f, 0, 0});

    // The search keeps its visited scenes in this static, and the lookup above has used it. It is
    // emptied before the direct call, or scenes already marked could be left out.
    LevelContentSpawner::VisitedScenes.clear();
    // Takes the destination first and the present scene second, the other way round from
    // FindNextArea.
    EXPECT_EQ(LevelContentSpawner::FindNextScene(0, 4), 3);
}

TEST_F(TargetLocations, DoorOnAnotherFloorLeadsToThePortalFirst) {
    Portal(0, 1, {0, 0, 0});
    Portal(1, 0, {0, 6, 0});
    // Nothing gives the door an area. Its height of 6, level with the portal of area 1, places it
    // on the upper floor.
    Door(0, 3, {2, 6, 0}, {});
    Arrive(0);
    PlayerAt({1, 0, 0});
    auto target = std::make_shared<ObjectTarget>("ForestHut", 3, 0);
    ExpectNear(LevelContentSpawner::GetTargetLocation(*target), {0, 0, 0});
}

TEST_F(TargetLocations, InteractableTargetIsTheHiddenObjectsColliderPointNearestThePlayer) {
    auto target = std::make_shared<LocationTargetVariant>("Desk", 0, 0);
    // Another object's entry comes first and is passed over.
    auto* other = engine::GameObject::Create("Shelf");
    other->AddComponent<engine::BoxCollider>();
    auto* shelf = other->AddComponent<InteractableObject>();
    shelf->Target = std::make_shared<LocationTargetVariant>("Shelf", 0, 0);
    // Filled in so that the shelf is a complete entry and is passed over for its target, not for a
    // lack of parts.
    shelf->Parts = {Part(other)};

    // Hidden before it ever woke: only the activation lets it find its collider.
    auto* desk = engine::GameObject::Create("Desk");
    desk->SetActive(false);
    desk->transform()->setPosition({5, 0, 0});
    // The box reaches from 4 to 6 in x and from -1 to 1 in z. A player at the origin is nearest to
    // x = 4, and one at z = 9 to z = 1, so the point moves with the player.
    desk->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
    auto* object = desk->AddComponent<InteractableObject>();
    object->Target = target;
    object->Parts = {Part(desk)};
    Arrive(0);
    ASSERT_EQ(SceneContentRegistry::Interactables.size(), 2u);

    PlayerAt({0, 0, 0});
    ExpectNear(LevelContentSpawner::GetTargetLocation(*target), {4, 0, 0});
    EXPECT_TRUE(desk->activeSelf());
    PlayerAt({5, 0, 9});
    ExpectNear(LevelContentSpawner::GetTargetLocation(*target), {5, 0, 1});
}

// Parts may be empty, or may hold a reference whose object is gone; both count as having none.
// TryGetTargetLocation turns the error into an empty result and a log entry that names the object.
TEST_F(TargetLocations, InteractableWithoutPartsIsASetUpError) {
    struct Case {
        const char* name;
        bool destroyedPart;
    };
    for (const Case& c : {Case{"Bare", false}, Case{"Emptied", true}}) {
        auto target = std::make_shared<LocationTargetVariant>(c.name, 0, 0);
        auto* go = engine::GameObject::Create(c.name);
        go->AddComponent<engine::BoxCollider>();
        auto* object = go->AddComponent<InteractableObject>();
        object->Target = target;
        if (c.destroyedPart) {
            object->Parts = {Part(go)};
            // Destroys the part's child object only. The list keeps its one entry, so a check of
            // its size would not find the error.
            engine::Object::DestroyImmediate(object->Parts.front()->gameObject());
        }
        Arrive(0);
        EXPECT_EQ(LevelContentSpawner::TryGetTargetLocation(target.get()), std::nullopt) << c.name;
        EXPECT_TRUE(log.Contains(engine::StringUtil::Format(LevelContentSpawner::InteractablePartsError, c.name)))
            << c.name;
    }
}

TEST_F(TargetLocations, CurrentSceneTargetHasNoLocationAndSetUpErrorsAreLoggedOnce) {
    Arrive(0);
    SceneIndexTarget here(0, 0);
    // Being in the wanted scene already is a success without a place, and not an error.
    EXPECT_EQ(LevelContentSpawner::GetTargetLocation(here), std::nullopt);

    // No door of the town leads towards the harbour.
    SceneIndexTarget harbour(2, 0);
    EXPECT_THROW(LevelContentSpawner::GetTargetLocation(harbour), TargetLocationError);
    // Stands for a guide line that asks every frame: five failures in a row for the same target
    // write one entry.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_EQ(LevelContentSpawner::TryGetTargetLocation(&harbour), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    // Any success, even one without a location, ends the run of failures.
    EXPECT_EQ(LevelContentSpawner::TryGetTargetLocation(&here), std::nullopt);
    EXPECT_EQ(LevelContentSpawner::TryGetTargetLocation(&harbour), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2) << "a success in between lets the error be told again";

    // An area no portal leads to, and a target kind with no place.
    Portal(0, 1, {});
    Arrive(0);
    // Takes the present area first. The only portal leads from 0 to 1, so area 4 cannot be
    // reached.
    EXPECT_THROW(LevelContentSpawner::FindNextArea(0, 4), TargetLocationError);
    TargetAsset plain("Plain", 0, 0);
    EXPECT_THROW(LevelContentSpawner::GetTargetLocation(plain), TargetLocationError);
}

// From 0 to 3 the way is 0, 1, 2, 3, and only its first step, 1, is returned. Portal 1 to 0 leads
// backwards, so the search from 1 to 3 must not stop at it or go round in circles.
TEST_F(TargetLocations, NextAreaIsTheFirstStepOfTheWay) {
    Portal(0, 1, {});
    Portal(1, 0, {});
    Portal(1, 2, {});
    Portal(2, 3, {});
    Arrive(0);
    EXPECT_EQ(LevelContentSpawner::FindNextArea(0, 1), 1);
    EXPECT_EQ(LevelContentSpawner::FindNextArea(0, 3), 1);
    EXPECT_EQ(LevelContentSpawner::FindNextArea(1, 3), 2);
}

} // namespace
