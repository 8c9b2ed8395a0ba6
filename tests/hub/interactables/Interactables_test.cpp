// The hub's usable objects as the tap input drives them: the pending step completed before the
// object's own work, target-less objects, parts and their after-use modes, multi-part objects, the
// content scene door and the travel screen door.
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/NavGuideLine.h"
#include "core/SceneTransitionHub.h"
#include "core/TapInteractionInput.h"
#include "hub/interactables/ContentSceneDoor.h"
#include "hub/interactables/HubInteractable.h"
#include "hub/interactables/InteractableObject.h"
#include "hub/interactables/InteractablePart.h"
#include "hub/interactables/TravelScreenDoor.h"
#include "lessons/CurriculumBrowser.h"
#include "lessons/LessonController.h"
#include "lessons/TargetAsset.h"
#include "lessons/TravelPanel.h"
#include "platform/input/InputDevice.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace lh;
using engine::Vector3;
using lh::test::EventLog;

// Puts objects in front of a player with a tap input, publishes a pending lesson step and reads
// from EventLog what a use caused and in which order. The pending step, the signals and the
// transition hub are static state, so SetUp clears them before each test. Tests either go through
// Use, which needs the object in focus, or call Interact directly, which skips the input.
class Interactables : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        GameSignals::ResetSignals();
        SceneTransitionHub::Reset();
        LessonController::Pending = {};
        GameSignals::Message->AddListener([](std::string text) { EventLog::Add("message:" + text); });
        // Facing +z from the origin: objects a metre ahead are in reach.
        input = engine::GameObject::Create("Player")->AddComponent<TapInteractionInput>();
    }
    // The pending step holds a target and a callback in static storage; clearing it here keeps
    // them from reaching the next test.
    void TearDown() override {
        LessonController::Pending = {};
        EngineTest::TearDown();
    }

    // Makes an object with a collider and the component under test. At the default place the
    // half-metre box spans y 0.25 to 0.75 and z 0.75 to 1.25, straight ahead of the player; tests
    // pass another position for objects that must stay out of the way of the tap input.
    template <class T> T* Place(const std::string& name, Vector3 at = {0, 0.5f, 1}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return go->AddComponent<T>();
    }
    // Makes the target the pending step's, with a callback that logs "callback", so a completed
    // step shows in the log along with its place in the order. A null target is allowed and still
    // publishes a callback.
    void Publish(std::shared_ptr<TargetAsset> target) {
        LessonController::Pending.Target = std::move(target);
        LessonController::Pending.Callback = engine::Action<>([] { EventLog::Add("callback"); });
    }
    // A press and release of the use key on whatever holds the focus.
    void Use() {
        // The first frame lets a newly placed object start and take the focus before the key goes
        // down. Press and release each get a frame of their own, so the input sees both changes.
        Step();
        engine::InputDevice::PressKey(engine::KeyCode::E);
        Step();
        engine::InputDevice::ReleaseKey(engine::KeyCode::E);
        Step();
    }

    TapInteractionInput* input = nullptr;
};

TEST_F(Interactables, UseCompletesThePendingStepFirstThenRaisesTheTargetsName) {
    auto target = std::make_shared<TargetAsset>("Lamp");
    auto* lamp = Place<HubInteractable>("Lamp");
    // The lamp and the pending step share one TargetAsset, which is what makes the lamp the object
    // this step waits for.
    lamp->Target = target;
    lamp->OnInteract.AddListener([] { EventLog::Add("event"); });
    Publish(target);

    Use();
    // The callback comes first, so the pending step is already complete when listeners of the
    // message or of OnInteract run.
    EXPECT_EQ(EventLog::Joined(), "callback message:Lamp event");
}

TEST_F(Interactables, ATargetLessObjectNeverCompletesAStepAndRaisesNothing) {
    auto* bench = Place<HubInteractable>("Bench");
    bench->OnInteract.AddListener([] { EventLog::Add("event"); });
    // Whatever is pending, a target-less object can be used.
    for (auto pending : {std::make_shared<TargetAsset>("Elsewhere"), std::shared_ptr<TargetAsset>()}) {
        EventLog::Clear();
        // The second pass publishes a step whose target is null, just like the bench's own. Merely
        // comparing the two would call that a match and run the callback; the log must hold
        // "event" alone in both passes.
        Publish(pending);
        EXPECT_TRUE(bench->CanInteract());
        Use();
        EXPECT_EQ(EventLog::Joined(), "event");
    }
    // No label has been set yet, so the prompt falls back to the default text.
    EXPECT_EQ(bench->GetPromptText(), HubInteractable::DefaultPromptText);
    // A label of Unicode spaces (no-break, em) is as blank as none.
    bench->Label = "\u00A0\u2003 ";
    EXPECT_EQ(bench->GetPromptText(), HubInteractable::DefaultPromptText);
    bench->Label = "Sit";
    EXPECT_EQ(bench->GetPromptText(), "Sit");
}

TEST_F(Interactables, AnObjectWhoseTargetIsNotPendingCannotBeUsedOrIsHidden) {
    auto mine = std::make_shared<TargetAsset>("Mine");
    Publish(std::make_shared<TargetAsset>("Other"));
    auto* shown = Place<HubInteractable>("Shown");
    shown->Target = mine;
    // Placed well to the side, so that the object called Shown is the one in front of the player
    // when the key is pressed.
    auto* hidden = Place<HubInteractable>("Hidden", {5, 0, 5});
    hidden->Target = mine;
    hidden->HideUnlessTarget = true;
    // Does two jobs: it tries the key on the shown object, and its frames give the other one time
    // to hide itself.
    Use();
    EXPECT_FALSE(shown->CanInteract());
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    // Not even "callback" is logged: using an object with the wrong target leaves the pending step
    // of the other target alone.
    EXPECT_EQ(EventLog::Joined(), "");
}

TEST_F(Interactables, PartsReportTheirUseAndFollowTheirAfterUseMode) {
    // One row per mode: whether the part's object is still active after one use, whether the part
    // says it can be used, and how many uses get through when the key is pressed twice.
    struct Case {
        InteractablePart::AfterUseMode mode;
        bool activeAfter;
        bool usableAfter;
        int countAfterTwoUses;
    };
    const Case cases[] = {
        // Gone from the world, so the input no longer finds it, though the part itself would answer.
        {InteractablePart::AfterUseMode::Deactivate, false, true, 1},
        {InteractablePart::AfterUseMode::Unavailable, true, false, 1},
        {InteractablePart::AfterUseMode::Nothing, true, true, 2},
    };
    int index = 0;
    for (const Case& c : cases) {
        auto* part = Place<InteractablePart>("Part" + std::to_string(index++));
        auto target = std::make_shared<TargetAsset>("Drawer");
        part->Target = target;
        part->AfterUse = c.mode;
        Publish(target);
        EventLog::Clear();
        int used = 0;
        // The listener holds a reference to a local of this loop pass. The part is destroyed at
        // the end of the same pass, so the listener does not outlive the counter.
        part->Used.Add(engine::Action<>([&used] { ++used; }));

        Use();
        EXPECT_EQ(part->gameObject()->activeSelf(), c.activeAfter);
        EXPECT_EQ(part->CanInteract(), c.usableAfter);
        // The second press tells the modes apart. A deactivated part is no longer found, an
        // unavailable one refuses, so both stay at 1; with Nothing the count goes to 2.
        Use();
        EXPECT_EQ(used, c.countAfterTwoUses);
        // The step completes on each use; a part speaks only to its owner: no lesson message.
        EXPECT_EQ(EventLog::Joined().find("message:"), std::string::npos) << EventLog::Joined();
        // The lines logged are the step's callbacks, one for each use that got through. For
        // Nothing that makes two, since the step stays published between the presses.
        EXPECT_EQ(EventLog::Lines().size(), static_cast<size_t>(c.countAfterTwoUses));
        // Destroyed at once, because the next part is placed at the same spot and must not share
        // it with a part that is still active.
        engine::Object::DestroyImmediate(part->gameObject());
    }
}

// Adds an object that counts the uses of separate parts and completes itself when the count is
// reached. Tests build it, step one frame so that it starts and listens to its parts, then call
// Interact on the parts directly.
class ObjectOfParts : public Interactables {
protected:
    // An object with `count` parts that stay usable, at its side of the player.
    InteractableObject* Build(int count, std::shared_ptr<TargetAsset> target) {
        auto* go = engine::GameObject::Create("Chest");
        // The walk-in test reads this renderer to see whether the object is shown.
        go->AddComponent<engine::MeshRenderer>();
        auto* object = go->AddComponent<InteractableObject>();
        object->Target = std::move(target);
        for (int i = 0; i < count; ++i) {
            // The parts stand at x = 10, 20, 30 and so on, away from the player, so only a direct
            // Interact uses them. Their mode is Nothing because a test may use the same part more
            // than once.
            auto* part = Place<InteractablePart>("Lid" + std::to_string(i), {10.f * (i + 1), 0, 0});
            part->AfterUse = InteractablePart::AfterUseMode::Nothing;
            parts.push_back(part);
            object->Parts.emplace_back(part);
        }
        return object;
    }
    // Filled by each Build in turn, so after a second Build in one test the low indices still mean
    // the first object's parts. The pointers are borrowed from the created objects.
    std::vector<InteractablePart*> parts;
};

TEST_F(ObjectOfParts, CompletesOnceWhenItsPartsHaveBeenUsedAsOftenAsItHasParts) {
    auto* chest = Build(3, std::make_shared<TargetAsset>("Chest"));
    Step();
    parts[0]->Interact();
    parts[0]->Interact(); // twice counts twice
    EXPECT_TRUE(chest->gameObject()->activeSelf());
    // Third use with three parts: the uses counted are 2 for the first part and 1 for the second,
    // so the object completes although the last part was never touched.
    parts[1]->Interact();
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    // A fourth use after completion is still counted, as UseCount shows below, but it raises no
    // second message.
    parts[2]->Interact();
    EXPECT_EQ(EventLog::Joined(), "message:Chest");
    EXPECT_EQ(chest->UseCount(), 4);
}

TEST_F(ObjectOfParts, WithoutATargetItDeactivatesAndRaisesNothing) {
    auto* chest = Build(1, nullptr);
    Step();
    // With a single part the first use already reaches the count.
    parts[0]->Interact();
    EXPECT_FALSE(chest->gameObject()->activeSelf());
    EXPECT_EQ(EventLog::Joined(), "");

    // Without parts it completes only when asked, and reports the set-up fault.
    auto* empty = Build(0, nullptr);
    Step();
    // With no part there is no use that could trigger completion, so it has to be asked for. The
    // fault is logged as an error, while no message is raised for lack of a target.
    empty->CompleteIfEmpty();
    EXPECT_EQ(EventLog::Joined(), "");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    auto* named = Build(0, std::make_shared<TargetAsset>("Crate"));
    Step();
    named->CompleteIfEmpty();
    // The object itself is named "Chest", so the message takes its text from the target, not from
    // the object. An object without parts still reports its target.
    EXPECT_EQ(EventLog::Joined(), "message:Crate");
}

TEST_F(ObjectOfParts, ItsListenersGoWithItAndThePartsLiveOn) {
    auto* chest = Build(2, std::make_shared<TargetAsset>("Chest"));
    Step();
    // The one listener is the object's own, added by the time it has run its first frame.
    EXPECT_EQ(parts[0]->Used.Count(), 1u);
    engine::Object::DestroyImmediate(chest->gameObject());
    EXPECT_EQ(parts[0]->Used.Count(), 0u);
    // Two uses would have completed a two-part object. With the object gone they must neither
    // reach it nor raise its message.
    parts[0]->Interact();
    parts[1]->Interact();
    EXPECT_EQ(EventLog::Joined(), "");
}

TEST_F(ObjectOfParts, WalkingInHidesItAndHoldsTheGuideLineWalkingOutShowsItForItsStep) {
    auto* lineObject = engine::GameObject::Create("GuideLine");
    lineObject->AddComponent<engine::LineRenderer>();
    auto* guide = lineObject->AddComponent<NavGuideLine>();
    // The walk-in behaviour is tried with a location target, published as the pending step so that
    // the object starts out shown.
    auto target = std::make_shared<LocationTargetVariant>("Chest");
    auto* chest = Build(1, target);
    Publish(target);
    Step();
    auto* renderer = chest->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer->enabled()) << "shown while its target is pending";

    // The trigger handlers are called directly with a null collider, so they have to work without
    // looking at who walked in.
    chest->OnTriggerEnter(nullptr);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(guide->Suppressed());
    chest->OnTriggerExit(nullptr);
    // Leaving brings the object back because its target is still pending, and lets go of the guide
    // line.
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(guide->Suppressed());

    // While Blocked is set, walking in neither hides the object nor holds the guide line.
    chest->Blocked = true;
    chest->OnTriggerEnter(nullptr);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_FALSE(guide->Suppressed());

    // With no step pending, walking out turns the renderer off even though it was on just before.
    // Leaving therefore decides anew from the pending step instead of restoring an earlier state.
    LessonController::Pending = {};
    chest->OnTriggerExit(nullptr);
    EXPECT_FALSE(renderer->enabled()) << "hidden while another step runs";
}

TEST_F(Interactables, AContentDoorEntersItsSceneOnceThenOpensTheCurriculumBrowser) {
    auto* browserRoot = engine::GameObject::Create("BrowserRoot");
    browserRoot->SetActive(false);
    // The browser component sits on an active object of its own and only switches Root, so the
    // inactive root shows that the browser is closed.
    engine::GameObject::Create("Browser")->AddComponent<CurriculumBrowser>()->Root = browserRoot;

    auto* door = Place<ContentSceneDoor>("Door");
    door->Target = std::make_shared<TargetAsset>("LabDoor");
    door->Key = "lab";
    EXPECT_EQ(door->GetPromptText(), std::string(ContentSceneDoor::PromptPrefix) + "lab");

    // The first use takes the branch for a set key: the key is handed to SceneTransitionHub and
    // emptied on the door, the browser stays shut and no message goes out.
    door->Interact();
    EXPECT_EQ(SceneTransitionHub::ContentKey, "lab");
    EXPECT_EQ(door->Key, "");
    EXPECT_FALSE(browserRoot->activeSelf());
    EXPECT_EQ(EventLog::Joined(), "");

    // With the key used up, the same call takes the other branch: it opens the browser and raises
    // the message with the target's name.
    door->Interact();
    EXPECT_TRUE(browserRoot->activeSelf());
    EXPECT_EQ(EventLog::Joined(), "message:LabDoor");
}

TEST_F(Interactables, ATravelDoorOpensTheMenusTravelScreenWhileItIsClosed) {
    auto* door = Place<TravelScreenDoor>("Harbour");
    // No step is published for this target. An ordinary hub object would refuse use in that state,
    // which makes the door's different answer visible below.
    door->Target = std::make_shared<TargetAsset>("NotPending");
    EXPECT_FALSE(door->CanInteract()) << "no hub menu, no screen to open";

    auto* rootObject = engine::GameObject::Create("HubRoot");
    auto* root = rootObject->AddComponent<GameManager>();
    // The door is given no reference to the screen; it has to be reachable through the manager's
    // Menu and that menu's TravelPanel, so both links are set before the door is asked again.
    auto* menu = engine::GameObject::Create("Menu", rootObject->transform())->AddComponent<HubMenuController>();
    root->Menu = menu;
    auto* screenRoot = engine::GameObject::Create("TravelRoot", rootObject->transform());
    screenRoot->SetActive(false);
    auto* screen = engine::GameObject::Create("Travel", rootObject->transform())->AddComponent<TravelPanel>();
    screen->Root = screenRoot;
    menu->TravelPanel = screen;

    // The lesson target is not asked.
    EXPECT_TRUE(door->CanInteract());
    door->Interact();
    EXPECT_TRUE(screen->IsOpen());
    // An open screen makes the door unusable, so a second use cannot open it again. Opening it
    // raises no message.
    EXPECT_FALSE(door->CanInteract());
    EXPECT_EQ(EventLog::Joined(), "");
}

} // namespace
