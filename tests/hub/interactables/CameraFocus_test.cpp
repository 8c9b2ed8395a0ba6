// The camera focus interactables and their relay, driven by the tap input: the lesson object that
// places player and rig around itself until the info panel closes, the stand that glides the rig
// to its focus pose while the shop is open, and the relay that forwards to whichever one the
// pending step wants.
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/SectionedInfoPanel.h"
#include "core/TapInteractionInput.h"
#include "hub/interactables/CameraFocus.h"
#include "hub/interactables/FocusInteractable.h"
#include "hub/interactables/InteractableRelay.h"
#include "hub/interactables/TravelCutscene.h"
#include "hub/player/OrbitCamera.h"
#include "hub/player/PlayerController.h"
#include "lessons/LessonController.h"
#include "lessons/SelectionListScreen.h"
#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/core/HubMenuFixture.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace lh;
using engine::Quaternion;
using engine::Vector3;
using lh::test::EventLog;

// Twenty frames a second, so 0.1 s is two frames and a turn of 180 degrees a second moves 9
// degrees a frame.
constexpr float Dt = 0.05f;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_LT((a - b).magnitude(), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// The yaw of a rotation, in degrees (0 facing +z, 90 facing +x).
float Yaw(const engine::Transform* t) {
    // With x given to atan2 before z, zero lies along +z: a forward of (1, 0, 0) gives 90. Tilt up
    // or down is ignored, and results run from -180 to 180.
    const Vector3 f = t->forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

// Builds a hub with a menu, an info panel and a player, and a separate camera rig. The pending
// step and the queued player action are static and outlive a test, so they are emptied both before
// the player exists and after the test; otherwise one test's callback could run in the next.
class FocusTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        GameSignals::ResetSignals();
        LessonController::Pending = {};
        PlayerController::PendingAction.Clear();
        auto* rootGo = engine::GameObject::Create("HubRoot");
        hub = rootGo->AddComponent<GameManager>();
        auto parts = lh::test::MakeHubMenu(rootGo->transform());
        hub->Menu = parts.menu;
        info = parts.info;
        // A metre and a bit behind the origin, facing +z: objects at the origin are in reach.
        auto* playerGo = engine::GameObject::Create("Player", rootGo->transform());
        playerGo->transform()->setPosition({0, 0, -1.2f});
        playerGo->AddComponent<engine::CharacterController>();
        player = playerGo->AddComponent<PlayerController>();
        hub->Player = player;
        taps = playerGo->AddComponent<TapInteractionInput>();
        auto* rigGo = engine::GameObject::Create("Rig");
        rigGo->transform()->setPosition({0, 3, -6});
        camera = rigGo->AddComponent<engine::Camera>();
        orbit = rigGo->AddComponent<OrbitCamera>();
    }
    void TearDown() override {
        LessonController::Pending = {};
        PlayerController::PendingAction.Clear();
        EngineTest::TearDown();
    }

    template <class T> T* Place(const std::string& name, Vector3 at = {}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = {0, 0.5f, 0};
        box->size = {0.5f, 0.5f, 0.5f};
        return go->AddComponent<T>();
    }
    // Makes target the pending step, with a callback that leaves one "callback" in the event log
    // per completion. A null target is allowed and gives a step that has a callback but no target.
    void Publish(std::shared_ptr<TargetAsset> target) {
        LessonController::Pending.Target = std::move(target);
        LessonController::Pending.Callback = engine::Action<>([] { EventLog::Add("callback"); });
    }
    // A press and release of the use key on whatever holds the focus.
    void Use() {
        // The first frame lets the tap input pick its focus before the key goes down, the second
        // sees the press, and the third sees the release, so that a following Use counts as a new
        // press.
        Step(1, Dt);
        engine::InputDevice::PressKey(engine::KeyCode::E);
        Step(1, Dt);
        engine::InputDevice::ReleaseKey(engine::KeyCode::E);
        Step(1, Dt);
    }

    GameManager* hub = nullptr;
    SectionedInfoPanel* info = nullptr;
    PlayerController* player = nullptr;
    TapInteractionInput* taps = nullptr;
    engine::Camera* camera = nullptr;
    OrbitCamera* orbit = nullptr;
};

class CameraFocusTest : public FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        // In front of the object, facing it.
        player->transform()->setPosition({0, 0, 1.2f});
        player->transform()->setRotation(Quaternion::Euler(0, 180, 0));
    }
    // The ring hangs below a child named MarkerChildName, the name by which the focus knows its
    // markers. It gets its own material, whose colour the focus changes and the test reads back.
    CameraFocus* MakeFocus(const std::shared_ptr<ObjectLocationTarget>& target) {
        auto* focus = Place<CameraFocus>("Statue");
        focus->Target = target;
        auto* markers = engine::GameObject::Create(std::string(CameraFocus::MarkerChildName), focus->transform());
        marker = engine::GameObject::Create("Ring", markers->transform())->AddComponent<engine::MeshRenderer>();
        marker->setMaterial(std::make_shared<engine::Material>("Standard"));
        return focus;
    }
    engine::MeshRenderer* marker = nullptr;
};

TEST_F(CameraFocusTest, AFocusThatIsNotThePendingTargetShowsNoMarkersAndCannotBeUsed) {
    auto target = std::make_shared<ObjectLocationTarget>("Statue");
    CameraFocus* focus = MakeFocus(target);
    Publish(std::make_shared<ObjectLocationTarget>("Elsewhere"));
    Use();
    EXPECT_FALSE(focus->CanInteract());
    // The flag is read on the ring itself, so the focus has to switch off the marker object and
    // not just its parent.
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_EQ(EventLog::Joined(), "");
    EXPECT_FALSE(focus->Busy);

    Publish(target);
    Step(1, Dt);
    EXPECT_TRUE(focus->CanInteract());
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    // Focused by the tap input: the markers turn green.
    EXPECT_EQ(marker->material()->color(), engine::Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(focus->GetPromptText(), std::string(TargetedInteractable::PromptPrefix) + "Statue");
}

TEST_F(CameraFocusTest, AUsePlacesThePlayerInFrontAndTheRigBesideUntilTheInfoPanelCloses) {
    auto target = std::make_shared<ObjectLocationTarget>("Statue");
    CameraFocus* focus = MakeFocus(target);
    // The step's callback queues a placement of its own, which the focus pose replaces.
    LessonController::Pending.Target = target;
    // The replacement depends on the callback running first: the focus then puts its own pose in
    // place of whatever was queued. In the reverse order "queued placement" would be logged as
    // well.
    LessonController::Pending.Callback = engine::Action<>([] {
        EventLog::Add("callback");
        PlayerController::PendingAction.Add(engine::Action<>([] { EventLog::Add("queued placement"); }));
    });
    Use();
    Step(1, Dt); // the player runs the pose at the start of its next frame
    EXPECT_EQ(EventLog::Joined(), "callback");
    EXPECT_TRUE(focus->Busy);
    EXPECT_FALSE(focus->Available);
    EXPECT_FALSE(focus->CanInteract());
    EXPECT_FALSE(orbit->enabled());
    // The focus is at the origin facing +z. The player goes 2 in front and looks back at it; the
    // rig goes 2 to the side, 1 up and 1 forward, aimed at (0, 0.5, 1), midway between the two.
    ExpectNear(player->transform()->position(), {0, 0, 2}, "player");
    ExpectNear(player->transform()->forward(), {0, 0, -1}, "player facing");
    ExpectNear(orbit->transform()->position(), {2, 1, 1}, "rig");
    ExpectNear(orbit->transform()->forward(), (Vector3{0, 0.5f, 1} - Vector3{2, 1, 1}).normalized(), "rig facing");
    // The player stands still until 0.1 s have passed.
    EXPECT_FALSE(player->enabled());
    Step(2, Dt);
    EXPECT_TRUE(player->enabled());

    // While busy it turns towards the player at 180 degrees a second; after the close, back.
    player->transform()->setPosition({4, 0, 0});
    // The player is now at yaw 90. Five frames are 0.25 s, or 45 degrees; six more would allow 54,
    // so the turn must stop after the remaining 45 and not overshoot.
    Step(5, Dt);
    EXPECT_NEAR(Yaw(focus->transform()), 45.f, 0.5f);
    Step(6, Dt);
    EXPECT_NEAR(Yaw(focus->transform()), 90.f, 0.01f);
    // Input is switched off by hand so that finding it on after the close shows the release did
    // it. The checks right after need no Step, because the release happens inside Close.
    taps->setInputEnabled(false);
    info->Close();
    EXPECT_FALSE(focus->Busy);
    EXPECT_TRUE(focus->Available);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_TRUE(taps->InputEnabled());
    Step(5, Dt);
    EXPECT_NEAR(Yaw(focus->transform()), 45.f, 0.5f);
    Step(6, Dt);
    EXPECT_NEAR(Yaw(focus->transform()), 0.f, 0.01f);
    info->Close(); // released once
    EXPECT_TRUE(focus->CanInteract());
}

// The shop screen sits below the hub's menu and starts closed. The curve is linear, so the share
// of time passed equals the share of the way covered, and the last Step gives the new objects a
// frame before a test uses them.
class FocusInteractableTest : public FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        engine::LayerMask::DefineLayer(20, TravelCutscene::FocusHiddenLayerA);
        auto* screenGo = engine::GameObject::Create("Shop", hub->Menu->transform());
        screen = screenGo->AddComponent<SelectionListScreen>();
        screen->Root = engine::GameObject::Create("ShopRoot", screenGo->transform());
        screen->Root->SetActive(false);
        stand = engine::GameObject::Create("Stand")->AddComponent<CompanionCatalog>();
        stand->DisplayName = "Companions";
        focusPoint = engine::GameObject::Create("FocusPoint")->transform();
        focusPoint->setPosition({10, 5, 0});
        focusPoint->setRotation(Quaternion::Euler(20, 90, 0));
        shop = Place<FocusInteractable>("ShopStand");
        shop->Entry = stand;
        shop->FocusPoint = focusPoint;
        shop->Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        Step(1, Dt);
    }
    SelectionListScreen* screen = nullptr;
    CompanionCatalog* stand = nullptr;
    engine::Transform* focusPoint = nullptr;
    FocusInteractable* shop = nullptr;
};

TEST_F(FocusInteractableTest, TheRigGlidesToTheFocusPoseInItsDurationAndBackWhenTheShopCloses) {
    EXPECT_EQ(shop->GetPromptText(), "Companions");
    // The mask is replaced, not merged: bit 5 is off here, yet opening leaves only bit 20 off, and
    // closing sets -1, all layers, not the mask from before.
    camera->cullingMask = ~engine::LayerMask::Bit(5); // a layer hidden before
    const Vector3 start = orbit->transform()->position();
    const Quaternion startRotation = orbit->transform()->rotation();
    shop->Interact();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_FALSE(orbit->enabled());
    EXPECT_EQ(camera->cullingMask, ~engine::LayerMask::Bit(20));

    // Linear: three quarters of the way after 0.6 s, exactly there at 0.8 s.
    Step(3, 0.2f);
    ExpectNear(orbit->transform()->position(), start + (focusPoint->position() - start) * 0.75f, "at 0.6 s");
    Step(1, 0.2f);
    // Exact equality, unlike the check at 0.6 s: the glide has to end on the pose itself, with no
    // remainder left by interpolation.
    EXPECT_EQ(orbit->transform()->position(), focusPoint->position());
    EXPECT_EQ(orbit->transform()->rotation(), focusPoint->rotation());
    EXPECT_FALSE(orbit->enabled());

    // Closing gives the layers back at once, but the orbit camera only after the 0.8 s way back,
    // as it could otherwise move the rig during the glide. The listener must be gone at the end,
    // so that a later close of the shop does not start another return.
    screen->Close();
    EXPECT_EQ(camera->cullingMask, -1);
    Step(4, 0.2f);
    EXPECT_EQ(orbit->transform()->position(), start);
    EXPECT_EQ(orbit->transform()->rotation(), startRotation);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(screen->Closed.Count(), 0u);

    shop->Entry = nullptr;
    EXPECT_EQ(shop->GetPromptText(), FocusInteractable::DefaultFocusPrompt);
}

// Without an entry the screen still opens, with a warning and no rows. The camera's return hangs
// on the screen's close and not on what was listed, so it has to work here too.
TEST_F(FocusInteractableTest, AStandWithoutACatalogOpensAnEmptyShopThatStillHandsTheCameraBack) {
    shop->Entry = nullptr;
    shop->Interact();
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_TRUE(screen->Rows.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, SelectionListScreen::NoCatalogLog));
    Step(4, 0.2f);
    screen->Close();
    Step(4, 0.2f);
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(camera->cullingMask, -1);
}

// Only the relay gets a collider, so a use reaches the focus or the door through it. Second is
// left unset here, and each test sets it as needed.
class RelayTest : public FocusTest {
protected:
    void SetUp() override {
        FocusTest::SetUp();
        relay = Place<InteractableRelay>("Relay");
        auto* focusGo = engine::GameObject::Create("Focus");
        first = focusGo->AddComponent<CameraFocus>();
        first->Target = focusTarget;
        auto* secondGo = engine::GameObject::Create("Door");
        second = secondGo->AddComponent<HubInteractable>();
        second->Target = doorTarget;
        second->OnInteract.AddListener([] { EventLog::Add("door used"); });
        relay->First = first;
        Step(1, Dt);
    }
    std::shared_ptr<ObjectLocationTarget> focusTarget = std::make_shared<ObjectLocationTarget>("Statue");
    std::shared_ptr<ObjectLocationTarget> doorTarget = std::make_shared<ObjectLocationTarget>("Door");
    InteractableRelay* relay = nullptr;
    CameraFocus* first = nullptr;
    HubInteractable* second = nullptr;
};

// Without a second object the first is active whatever is pending. With one, the first is active
// only for its own target, so a step without a target goes to the second. No frame is run in
// between: the choice follows the pending step at once.
TEST_F(RelayTest, ThePendingStepChoosesTheActiveObject) {
    struct Case {
        bool secondSet;
        std::shared_ptr<ObjectLocationTarget> pending;
        bool firstActive;
    };
    for (const Case& c : {Case{false, doorTarget, true}, Case{false, nullptr, true}, Case{true, focusTarget, true},
                          Case{true, doorTarget, false}, Case{true, nullptr, false}}) {
        relay->Second = c.secondSet ? static_cast<IInteractable*>(second) : nullptr;
        Publish(c.pending);
        IInteractable* expected = c.firstActive ? static_cast<IInteractable*>(first) : second;
        EXPECT_EQ(relay->GetActiveTarget(), expected) << c.secondSet << " " << (c.pending ? c.pending->name() : "none");
        EXPECT_EQ(relay->GetPromptText(), expected->GetPromptText());
    }
}

TEST_F(RelayTest, TheSecondIsSwitchedOnOnlyWhileActiveAndAUseCompletesTheStepOnce) {
    relay->Second = static_cast<IInteractable*>(second);
    Publish(focusTarget);
    Step(1, Dt);
    EXPECT_FALSE(second->enabled());
    Publish(doorTarget);
    Step(1, Dt); // the first frame it is the active one
    EXPECT_TRUE(second->enabled());

    EventLog::Clear();
    Use();
    // The door's own event comes before the step's callback, and one press gives one of each
    // although it passes through the relay. The callback stays pending, so a second use runs it
    // again.
    EXPECT_EQ(EventLog::Joined(), "door used callback");
    Use();
    EXPECT_EQ(EventLog::Joined(), "door used callback door used callback");

    // A pending step without a target is never completed through a target-less object.
    second->Target = nullptr;
    Publish(nullptr);
    EventLog::Clear();
    Use();
    EXPECT_EQ(EventLog::Joined(), "door used");
}

TEST_F(RelayTest, ABusyFirstBlocksTheRelayEvenWhenTheSecondCouldBeUsed) {
    relay->Second = static_cast<IInteractable*>(second);
    Publish(doorTarget);
    Step(1, Dt);
    // Showing first that the relay is usable ties the later refusal to Busy alone. The pending
    // step picks the second object, so the first blocks the relay without being the active one.
    ASSERT_TRUE(relay->CanInteract());
    first->Busy = true;
    EXPECT_FALSE(relay->CanInteract());
    EventLog::Clear();
    Use();
    EXPECT_EQ(EventLog::Joined(), "");
}

} // namespace
