// The callback hub's queue, captures and restores, the variable store, and the event action's
// gate of once, cooldown and delay.
#include "tests/scene_components/travel_and_events/SceneServicesFixture.h"

#include <string>
#include <vector>

#include "platform/object/UnityException.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "scene_components/travel_and_events/EventIdDispatcher.h"
#include "scene_components/travel_and_events/SceneTravelLoader.h"
#include "scene_components/travel_and_events/VariableStore.h"

namespace lh::test {
namespace {

using engine::GameObject;

class SceneServices : public EngineTest {
protected:
    // Frames of 0.05 s until the game time reaches `t`.
    void AdvanceTo(float t) {
        while (engine::Time::time() < t - 1e-3f) Step(1, 0.05f);
    }
};

// The queue runs in order at the hub's update: Early registers, the restore reaches it, Late
// registers too late for it, and the last action queues another. That inner action waits for the
// second Step, so an action that queues itself again cannot hold up a frame.
TEST_F(SceneServices, TheRestoreReachesRegistrationsQueuedBeforeItAndActionsQueuedInADrainRunNextUpdate) {
    CallbackHub* hub = CallbackHub::Instance();
    // Put straight into the store, so the restore has something to hand out without a capture.
    hub->savedStates["door"] = 5;
    StatefulBox* early = MakeBox("Early", "door", SceneStateMode::CaptureAndRestore, 0);
    CallbackHub::RestoreAll();
    StatefulBox* late = MakeBox("Late", "door", SceneStateMode::CaptureAndRestore, 0);
    bool inner = false;
    hub->Queue([hub, &inner] { hub->Queue([&inner] { inner = true; }); });

    Step();
    EXPECT_EQ(early->value, 5);
    EXPECT_EQ(late->value, 0) << "registered after the restore was queued";
    EXPECT_EQ(hub->registered.size(), 2u);
    EXPECT_FALSE(inner) << "queued during the drain: the next update";
    Step();
    EXPECT_TRUE(inner);
}

TEST_F(SceneServices, EachModeIsCapturedAndRestoredAsItSays) {
    struct Case {
        SceneStateMode mode;
        bool captured, restored;
    };
    // The last flag tells whether a box gets back the state it captured itself. RestoreOnly is
    // false there because it captures nothing, and the final check adds it back once a state from
    // elsewhere is present.
    const std::vector<Case> cases{{SceneStateMode::None, false, false},
                                  {SceneStateMode::RestoreOnly, false, false},
                                  {SceneStateMode::CaptureOnly, true, false},
                                  {SceneStateMode::CaptureAndRestore, true, true},
                                  {SceneStateMode::Always, true, true}};
    CallbackHub* hub = CallbackHub::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SceneStateModeName(c.mode)));
        hub->savedStates.clear();
        // Drops the box of the previous case, whose unregistration is still waiting in the queue
        // until the Step below.
        hub->registered.clear();
        StatefulBox* box = MakeBox("Box", "lamp", c.mode, 7);
        Step();
        CallbackHub::CaptureAll();
        EXPECT_EQ(hub->savedStates.count("lamp") == 1, c.captured);
        box->value = 0;
        // emplace leaves an existing entry alone, so a captured 7 stays and the modes that
        // captured nothing get one. CaptureOnly then has a state under its id and must still keep
        // its 0.
        hub->savedStates.emplace("lamp", 7); // a state saved by something else counts for restores
        hub->RestoreAllNow();
        EXPECT_EQ(box->value == 7, c.restored || c.mode == SceneStateMode::RestoreOnly);
        engine::Object::DestroyImmediate(box->gameObject());
    }
}

TEST_F(SceneServices, RestoreOnlyTakesAStateThatAnotherObjectCapturedUnderItsId) {
    StatefulBox* reader = MakeBox("Reader", "gate", SceneStateMode::RestoreOnly, 0);
    // Never registered, so CaptureAll passes it by, and its 9 enters the store through the direct
    // Capture call below.
    StatefulBox* writer = MakeBox("Writer", "gate", SceneStateMode::CaptureAndRestore, 9, false);
    Step();
    CallbackHub::CaptureAll();
    EXPECT_TRUE(CallbackHub::Instance()->savedStates.empty()) << "the reader alone is registered";
    CallbackHub::Capture(writer);
    // Runs the restore at once, where RestoreAll would queue it for the next update.
    CallbackHub::Instance()->RestoreAllNow();
    EXPECT_EQ(reader->value, 9);
}

TEST_F(SceneServices, TwoObjectsWithOneIdShareTheStateCapturedLast) {
    StatefulBox* first = MakeBox("First", "shared", SceneStateMode::CaptureAndRestore, 1);
    StatefulBox* second = MakeBox("Second", "shared", SceneStateMode::CaptureAndRestore, 2);
    Step();
    // Both write under the same key in order of registration: First stores 1, then Second replaces
    // it with 2.
    CallbackHub::CaptureAll();
    // Cleared so that the 2 in both boxes can come from nowhere but the restore.
    first->value = second->value = 0;
    CallbackHub::Instance()->RestoreAllNow();
    EXPECT_EQ(first->value, 2);
    EXPECT_EQ(second->value, 2);
}

TEST_F(SceneServices, AnObjectWithoutAnIdOrDestroyedSinceItRegisteredIsLeftOut) {
    StatefulBox* unnamed = MakeBox("Unnamed", "", SceneStateMode::CaptureAndRestore, 3);
    StatefulBox* gone = MakeBox("Gone", "x", SceneStateMode::CaptureAndRestore, 3);
    Step();
    CallbackHub* hub = CallbackHub::Instance();
    // The object without an id was turned away at registration, so this one is Gone.
    EXPECT_EQ(hub->registered.size(), 1u);
    // With a state waiting under its id, being destroyed is the one thing that keeps Gone from a
    // restore. A call to RestoreState would leave a line in the log, which is why the log is
    // checked and not the dead box.
    hub->savedStates["x"] = 4;
    engine::Object::DestroyImmediate(gone->gameObject());
    hub->RestoreAllNow(); // its unregistration is still queued: skipped as destroyed
    EXPECT_EQ(unnamed->value, 3);
    EXPECT_EQ(EventLog::Joined(), "");
}

TEST_F(SceneServices, UnregisterAfterTheHubDiedMakesNoNewHub) {
    StatefulBox* box = MakeBox("Box", "id", SceneStateMode::CaptureAndRestore, 1);
    CallbackHub* hub = CallbackHub::Instance();
    engine::Object::DestroyImmediate(hub->gameObject());
    EXPECT_TRUE(CallbackHub::isShuttingDown);
    // Objects torn down after the hub still unregister from OnDestroy, and creating a hub at that
    // point would leave a stray object behind.
    CallbackHub::Unregister(box);
    // Searched for directly, because Instance() would itself create the hub whose absence is being
    // checked.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<CallbackHub>(), nullptr);

    CallbackHub* fresh = CallbackHub::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(CallbackHub::isShuttingDown) << "cleared when a new hub is stored";
}

TEST_F(SceneServices, AHubPlacedInASceneKeepsItsStatesThroughALoad) {
    engine::SceneRegistry::Register("Cellar", [](engine::Scene&) {
        // The hub comes before the chest, whose Awake registers with the hub of that moment. In
        // the other order the registration could bring a second hub into being.
        GameObject::Create("SceneHub")->AddComponent<CallbackHub>();
        MakeBox("Chest", "chest", SceneStateMode::CaptureAndRestore, 0);
    });
    // This scene has no hub and its chest starts at 0, so a 12 found there must have travelled in
    // the store of the Cellar's hub.
    engine::SceneRegistry::Register(
        "Attic", [](engine::Scene&) { MakeBox("Chest", "chest", SceneStateMode::CaptureAndRestore, 0); });
    RegisterFaderPrefab();
    engine::SceneManager::LoadScene("Cellar");
    // Gives the load time to finish and the hub an update in which the chest's queued registration
    // runs. Without that the capture would miss it.
    Step(2);
    auto* chest = engine::GameObject::FindObjectOfType<StatefulBox>();
    ASSERT_NE(chest, nullptr);
    chest->value = 12;
    // Held as a Ref because it tests false once its object is destroyed, which a raw pointer could
    // not tell after the load.
    engine::Ref<CallbackHub> hub = CallbackHub::Instance();
    EXPECT_EQ(hub->gameObject()->name(), "SceneHub");

    SceneTravelLoader* loader = SceneTravelLoader::Instance();
    loader->StartCoroutine(loader->LoadRoutine("Attic", TravelSpawnId::Start, 0));
    ASSERT_TRUE(StepUntil([&] { return !loader->isLoading; }));
    // Registrations and restores wait in the hub's queue, so another update is needed before the
    // new chest's value is read.
    Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Attic");
    ASSERT_TRUE(hub) << "the scene's hub survived the load";
    EXPECT_FALSE(CallbackHub::isShuttingDown);
    auto* atticChest = engine::GameObject::FindObjectOfType<StatefulBox>();
    ASSERT_NE(atticChest, nullptr);
    EXPECT_EQ(atticChest->value, 12);
}

TEST_F(SceneServices, TheStoreKeepsItsTypesApart) {
    VariableStore::SetInt("coins", 4);
    VariableStore::SetInt("coins", 5);
    EXPECT_EQ(VariableStore::GetInt("coins"), 5);
    try {
        // A key that holds another type counts as missing: the getter throws, with the key in its
        // message, and neither converts the 4-turned-5 nor returns a default.
        VariableStore::GetFloat("coins");
        FAIL() << "a float under an int's key";
    } catch (const engine::UnityException& e) {
        EXPECT_EQ(std::string(e.what()), std::string(VariableStore::MissingFloatPrefix) + "coins");
    }
    VariableStore::SetVector2("spot", {1.f, 2.f});
    EXPECT_EQ(VariableStore::GetVector2("spot").y, 2.f);
    EXPECT_THROW(VariableStore::GetString("spot"), engine::UnityException);
}

TEST_F(SceneServices, ANewStateIdIsAVersionFourGuid) {
    SceneStateId a, b;
    ASSERT_EQ(a.id.size(), 36u);
    EXPECT_NE(a.id, b.id);
    // In the form of 8, 4, 4, 4 and 12 digits with dashes between, index 14 opens the third group
    // and holds the version, and index 19 opens the fourth and holds the variant, one of 8, 9, a
    // or b.
    EXPECT_EQ(a.id[14], '4');
    EXPECT_NE(std::string("89ab").find(a.id[19]), std::string::npos);
    for (char ch : a.id) EXPECT_TRUE(ch == '-' || (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << a.id;
    EXPECT_EQ(a.mode, SceneStateMode::CaptureAndRestore);
    EXPECT_EQ(a.ToString(), a.id + " / CaptureAndRestore");
}

// An action on a dispatcher, triggered at chosen times: the log says when Execute ran.
class ActionGates : public SceneServices {
protected:
    // The object is inactive while it is built, so the gate's fields are set before the action
    // wakes and subscribes. Each call points the dispatcher member at the newest object.
    RecordingAction* Action(float cooldown, float delay, bool once) {
        auto* go = GameObject::Create("Act");
        go->SetActive(false);
        dispatcher = go->AddComponent<EventIdDispatcher>();
        auto* action = go->AddComponent<RecordingAction>();
        action->eventId = EventId::Hit;
        action->cooldown = cooldown;
        action->delay = delay;
        action->once = once;
        go->SetActive(true);
        return action;
    }
    std::vector<float> Runs() {
        std::vector<float> out;
        for (const auto& line : EventLog::Lines()) out.push_back(std::stof(line.substr(line.find('@') + 1)));
        return out;
    }
    EventIdDispatcher* dispatcher = nullptr;
};

// The raise at 10 runs at 12, and the cooldown of 1 counts from there and not from the raise. The
// limit itself is still refused, so 13 fails, and 13.1 passes and runs at 15.1.
TEST_F(ActionGates, ADelayedActionRunsLaterAndItsCooldownCountsFromThatRun) {
    Action(1.f, 2.f, false);
    AdvanceTo(10.f);
    dispatcher->Raise(EventId::Hit);
    dispatcher->Raise(EventId::Pressed); // another id: nobody answers
    AdvanceTo(12.5f);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_NEAR(Runs()[0], 12.f, 0.06f);
    dispatcher->Raise(EventId::Hit); // 12.5 is not past 12 + 1
    AdvanceTo(13.f);
    dispatcher->Raise(EventId::Hit); // still not past
    AdvanceTo(13.1f);
    dispatcher->Raise(EventId::Hit);
    AdvanceTo(16.f);
    ASSERT_EQ(Runs().size(), 2u);
    EXPECT_NEAR(Runs()[1], 15.1f, 0.06f);
}

// The raise at 3 uses up the once flag even though the cooldown of 5 then refuses the run. By 9
// the cooldown is over, but the flag blocks the action. An action that has not run yet is thus
// held back as if it had run at 0.
TEST_F(ActionGates, AOnceActionTriggeredInsideItsCooldownNeverRuns) {
    RecordingAction* action = Action(5.f, 0.f, true);
    AdvanceTo(3.f);
    dispatcher->Raise(EventId::Hit);
    EXPECT_TRUE(action->hasFired);
    AdvanceTo(9.f);
    dispatcher->Raise(EventId::Hit);
    Step();
    EXPECT_TRUE(Runs().empty());
}

// Each raise keeps its own delay: those at 1 and 1.5 run at 2 and 2.5. The second arrives while
// the first is waiting and neither cancels nor restarts it.
TEST_F(ActionGates, DelayedFiresWithoutACooldownArePendingTogether) {
    Action(0.f, 1.f, false);
    AdvanceTo(1.f);
    dispatcher->Raise(EventId::Hit);
    AdvanceTo(1.5f);
    dispatcher->Raise(EventId::Hit);
    AdvanceTo(3.f);
    ASSERT_EQ(Runs().size(), 2u);
    EXPECT_NEAR(Runs()[0], 2.f, 0.06f);
    EXPECT_NEAR(Runs()[1], 2.5f, 0.06f);
}

TEST_F(ActionGates, AnActionWithoutADispatcherLogsOneErrorAndARaiseWalksASnapshot) {
    auto* lone = GameObject::Create("Lone");
    // Added to an active object, so it wakes during this call and the error is there without a
    // frame being stepped.
    lone->AddComponent<RecordingAction>();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(EventIdAction::NoDispatcherError));

    RecordingAction* action = Action(0.f, 0.f, false);
    // A second action that joins the same id during the raise answers from the next raise on.
    auto* joiner = action->gameObject()->AddComponent<RecordingAction>();
    dispatcher->Unsubscribe(EventId::Opened, joiner); // never subscribed: nothing changes
    // Placed at the front, so the joiner is subscribed before the raise gets to the first action.
    // Without a snapshot the list would grow while it is being walked.
    dispatcher->listeners[EventId::Hit].insert(
        dispatcher->listeners[EventId::Hit].begin(),
        engine::Action<>([this, joiner] { dispatcher->Subscribe(EventId::Hit, joiner); }));
    dispatcher->Raise(EventId::Hit);
    EXPECT_EQ(Runs().size(), 1u);
    dispatcher->Raise(EventId::Hit);
    // The first raise ran the original action alone. The second ran it and the joiner, so the
    // total goes from 1 to 3.
    EXPECT_EQ(Runs().size(), 3u);
}

} // namespace
} // namespace lh::test
