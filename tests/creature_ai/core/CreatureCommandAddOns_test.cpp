// The add-ons that steer a creature through its commands: the wander anchor switcher and the
// click-to-move selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/core/ClickToMoveCreature.h"
#include "creature_ai/core/WanderAnchorSwitcher.h"
#include "platform/input/InputDevice.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using engine::Vector3;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Steers creatures through two add-ons and checks what they write into the record: start position,
// destination and idle settings. The anchor tests put a switcher on the creature, choose an anchor
// and step past its polling interval. The click tests project a world point to the screen, press
// the mouse there and step, so selection and destination go through the camera and a ray as they
// would in play. Both depend on the number of frames stepped, since the add-ons act on later
// frames and not at once.
class WanderAnchorTest : public CreatureWorld {
protected:
    engine::Transform* Anchor(Vector3 at) {
        auto* go = engine::GameObject::Create("Anchor");
        go->transform()->setPosition(at);
        return go->transform();
    }
};

TEST_F(WanderAnchorTest, TheActiveAnchorTakesOverTheWanderingOnce) {
    CreatureAiSystem* creature = Spawn();
    auto* switcher = creature->gameObject()->AddComponent<WanderAnchorSwitcher>();
    switcher->anchor2 = Anchor({40.f, 0.f, 44.f});
    switcher->anchorIdleAnimation2 = 3;
    // The index counts from zero, so 1 selects anchor2 and its idle animation 3.
    switcher->activeAnchor = 1;
    Step(5); // 0.08 s
    EXPECT_NE(creature->startPosition.x, 40.f);
    // Nothing has happened after five frames, but seven, about 0.12 s, are enough, so the switcher
    // looks at its anchor at intervals and not every frame.
    Step(2);
    EXPECT_EQ(creature->startPosition, Vector3(40.f, 0.f, 44.f));
    EXPECT_EQ(creature->fixedDestination, Vector3(40.f, 0.f, 44.f));
    EXPECT_EQ(creature->wanderType, WanderType::Dynamic);
    EXPECT_TRUE(creature->fixedIdleAnimation);
    EXPECT_EQ(creature->animator->GetInteger(T::IdleIndexParam), 3);
    EXPECT_EQ(creature->arrivalWait, 2);
    EXPECT_EQ(creature->stationaryIdleSeconds, 2);
}

TEST_F(WanderAnchorTest, OnlyTheXOfTheStartPositionIsCompared) {
    CreatureAiSystem* creature = Spawn();
    auto* switcher = creature->gameObject()->AddComponent<WanderAnchorSwitcher>();
    // Same x as the creature's start but another y and z, which the switcher takes as already
    // being there.
    switcher->anchor1 = Anchor({creature->startPosition.x, 5.f, 50.f});
    Step(2);
    const Vector3 start = creature->startPosition;
    // A takeover would write 2 here, so a 7 that survives 130 frames shows that none took place.
    creature->arrivalWait = 7;
    Step(130);
    EXPECT_EQ(creature->startPosition, start);
    EXPECT_EQ(creature->arrivalWait, 7);
    EXPECT_FALSE(creature->fixedIdleAnimation);
}

TEST_F(WanderAnchorTest, AnUnsetAnchorADeadCreatureOrNoAnchorChangeNothing) {
    struct Case {
        const char* what;
        int activeAnchor;
        bool setAnchor;
        bool dead;
    };
    // Index 4 lies one past the last anchor, as four anchors use 0 to 3; it means that none is
    // selected.
    for (const Case& c : {Case{"unset anchor", 0, false, false}, Case{"dead", 0, true, true},
                          Case{"no anchor selected", 4, true, false}}) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* creature = Spawn();
        auto* switcher = creature->gameObject()->AddComponent<WanderAnchorSwitcher>();
        // Both ends are filled, so an index wrongly clamped to the first or the last anchor would
        // move the start to x 45 and be caught.
        if (c.setAnchor) switcher->anchor1 = switcher->anchor4 = Anchor({45.f, 0.f, 45.f});
        switcher->activeAnchor = c.activeAnchor;
        creature->dead = c.dead;
        Step(70);
        EXPECT_NE(creature->startPosition.x, 45.f);
        // Each case ends by throwing the whole world away and building it again; pointers from
        // this round are invalid afterwards.
        engine::Runtime::Reset();
        SetUp();
    }
}

// Sets up a camera with the mover on it, a creature 20 units in front and the two markers, then
// clicks through real screen coordinates.
class ClickToMoveTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // The markers carry the names the add-on knows them by and exist before it is added; both
        // are hidden once it has run.
        selection = engine::GameObject::Create(std::string(T::SelectionMarkerName));
        destination = engine::GameObject::Create(std::string(T::DestinationMarkerName));
        auto* eye = engine::GameObject::Create("View");
        eye->transform()->setPosition({30.f, 0.5f, 10.f});
        view = eye->AddComponent<engine::Camera>();
        mover = eye->AddComponent<ClickToMoveCreature>();
        // A stationary creature stays where it was spawned, so a click aimed at its position still
        // meets it.
        creature = Spawn([](CreatureAiSystem& c) { c.wanderType = WanderType::Stationary; });
        Step();
    }
    void Click(Vector3 world) {
        // The world point is turned into screen coordinates with the current view, so the camera
        // has to be in place before the click.
        const Vector3 p = view->WorldToScreenPoint(world);
        engine::InputDevice::SetMousePosition(p.x, p.y);
        engine::InputDevice::PressMouseButton(0);
        engine::InputDevice::ReleaseMouseButton(0);
        Step(2);
    }
    // A wall across the view `distance` ahead of the near plane's centre.
    void Wall(float distance) {
        auto* go = engine::GameObject::Create("Wall");
        // The box is 1 deep, so adding half of that to the centre puts its front face exactly at
        // the given distance. Near-plane depth is added because the distance is counted from
        // there.
        go->transform()->setPosition(
            {view->transform()->position().x, 0.5f, 10.f + view->nearClipPlane + distance + 0.5f});
        go->AddComponent<engine::BoxCollider>()->size = {4.f, 4.f, 1.f};
    }
    engine::Camera* view = nullptr;
    ClickToMoveCreature* mover = nullptr;
    CreatureAiSystem* creature = nullptr;
    engine::GameObject* selection = nullptr;
    engine::GameObject* destination = nullptr;
};

TEST_F(ClickToMoveTest, AClickedCreatureIsSelectedAndAClickedPointBecomesItsDestination) {
    EXPECT_FALSE(selection->activeSelf());
    EXPECT_FALSE(destination->activeSelf());
    // Half a unit above the feet aims at the body and not at the floor under it.
    Click(creature->transform()->position() + Vector3{0.f, 0.5f, 0.f});
    ASSERT_EQ(mover->selectedCreature.get(), creature);
    EXPECT_TRUE(selection->activeSelf());
    EXPECT_NEAR(selection->transform()->position().y, creature->transform()->position().y + 3.5f, 1e-4f);
    // The click that selects a creature must not also send it somewhere.
    EXPECT_FALSE(destination->activeSelf());

    // With a creature selected, a click on the floor is an order. The tolerance allows for the
    // trip to the screen and back.
    Click({34.f, 0.f, 30.f});
    EXPECT_NEAR(creature->startPosition.x, 34.f, 1e-3f);
    EXPECT_NEAR(creature->fixedDestination.z, 30.f, 1e-3f);
    EXPECT_TRUE(destination->activeSelf());
    EXPECT_NEAR(destination->transform()->position().x, 34.f, 1e-3f);

    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(mover->selectedCreature);
    EXPECT_FALSE(selection->activeSelf());
    EXPECT_FALSE(destination->activeSelf());
}

TEST_F(ClickToMoveTest, AClickBeyondTheRayChangesNothing) {
    Click(creature->transform()->position() + Vector3{0.f, 0.5f, 0.f});
    ASSERT_TRUE(mover->selectedCreature);
    const Vector3 start = creature->startPosition;
    // From x 10 the creature at x 30 is off the ray, so only the wall can be hit.
    view->transform()->setPosition({10.f, 0.5f, 10.f}); // the creature out of the line
    // The far wall has to come first: it must leave the start position and the marker untouched,
    // while the near one changes both for good.
    for (float distance : {45.1f, 44.9f}) {
        SCOPED_TRACE(distance);
        Wall(distance);
        Click({10.f, 0.5f, 10.f + view->nearClipPlane + distance});
        EXPECT_EQ(mover->selectedCreature.get(), creature);
        EXPECT_EQ(creature->startPosition == start, distance > 45.f);
        EXPECT_EQ(destination->activeSelf(), distance < 45.f);
        // Removed at once, so the next round's ray and the lookup by name meet only the new wall.
        engine::Object::DestroyImmediate(engine::GameObject::Find("Wall"));
    }
}

TEST_F(ClickToMoveTest, ACreatureAtZeroHealthIsLetGo) {
    Click(creature->transform()->position() + Vector3{0.f, 0.5f, 0.f});
    ASSERT_TRUE(mover->selectedCreature);
    // Health is written directly, without a damage call or the dead flag, so the add-on has to
    // watch the value itself.
    creature->health = 0;
    Step();
    EXPECT_FALSE(mover->selectedCreature);
    EXPECT_FALSE(selection->activeSelf());
}

} // namespace
