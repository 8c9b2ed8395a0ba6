// Small hub scene components that answer the learner's progress and the scene's wiring: the object
// shown by an unlock, the scene's own lesson message and the walk flag set at start.
#include "core/GameSignals.h"
#include "core/ProgressFlags.h"
#include "hub/SceneSignalEmitter.h"
#include "hub/UnlockedObjectToggle.h"
#include "hub/WalkAnimationStarter.h"
#include "hub/player/CompanionFollower.h"
#include "lessons/UserDataStore.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using lh::GameSignals;
using lh::ProgressFlags;
using lh::UnlockedObjectToggle;
using lh::UserDataStore;

// Runs small hub components against a real record and real signals. A message raised by Say
// reaches the flags component, which may edit the record and then tells its Changed listeners; a
// waiting toggle answers by reading the record again and showing or hiding its target. The flags
// component must have started before the first message, so SetUp ends with a frame. The emitter
// and walk starter tests share the fixture but use no toggle.
class HubSceneSignals : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before the flags component starts, or its new listener would be wiped along
        // with those of earlier tests.
        GameSignals::ResetSignals();
        auto data = std::make_shared<lh::UserData>();
        data->Courses.emplace_back();
        data->SetCurrent(0);
        UserDataStore::SetData(data);
        flags = GameObject::Create("Flags")->AddComponent<ProgressFlags>();
        Step(); // the flags listen from their start
    }

    // A toggle on its own object (enabled once its fields are set) over a shown target.
    UnlockedObjectToggle* MakeToggle(const std::string& id) {
        GameObject* go = GameObject::Create("Toggle");
        // Adding the component to an inactive object delays its enable until the last line, when
        // the target and the id are set. On an active object it would look up an empty id.
        go->SetActive(false);
        auto* toggle = go->AddComponent<UnlockedObjectToggle>();
        toggle->Target = GameObject::Create("Gate");
        toggle->UnlockId = id;
        go->SetActive(true);
        return toggle;
    }
    // Listeners run inside the raise, so tests check the result on the next line without stepping
    // a frame.
    static void Say(const std::string& text) { GameSignals::Message->Raise(text); }
    // Editing these lists directly tells nobody; a toggle sees the edit only at the next message
    // or enable.
    static std::vector<std::string>& ProfileFlags() { return UserDataStore::Data->Profile.Flags; }
    static std::vector<std::string>& CourseFlags() { return UserDataStore::Data->Current()->Flags; }

    ProgressFlags* flags = nullptr;
};

TEST_F(HubSceneSignals, AWaitingToggleLooksAgainOnEveryFlagChangeUntilItIsDisabled) {
    UnlockedObjectToggle* toggle = MakeToggle("gate");
    GameObject* gate = toggle->Target.get();
    EXPECT_TRUE(gate->activeSelf()) << "nothing happens before the first change";

    Say("nothing-to-do-with-flags"); // every message is a change: still locked
    EXPECT_FALSE(gate->activeSelf());
    CourseFlags().push_back("gate"); // unlocked by the course, no flag: it keeps waiting
    Say("anything");
    EXPECT_TRUE(gate->activeSelf());
    CourseFlags().clear();
    Say("anything");
    // The target is hidden again, so being shown through the course list did not end the waiting.
    EXPECT_FALSE(gate->activeSelf());
    Say(std::string(ProgressFlags::AddFlagPrefix) + ":gate");
    EXPECT_TRUE(gate->activeSelf());

    // Off, it waits no longer: a later change leaves the target as it is.
    toggle->gameObject()->SetActive(false);
    // With the flag gone, a toggle still listening would hide the gate at the next message.
    ProfileFlags().clear();
    Say("anything");
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_EQ(flags->Changed.Count(), 0u);
}

TEST_F(HubSceneSignals, AFlagSetAtEnableShowsTheObjectOnceAndNeverLooksAgain) {
    ProfileFlags().push_back("bridge");
    UnlockedObjectToggle* toggle = MakeToggle("bridge");
    GameObject* bridge = toggle->Target.get();
    // The first enable found the target already shown. Hiding it and enabling again proves that
    // the enable itself shows it.
    bridge->SetActive(false);
    toggle->gameObject()->SetActive(false);
    toggle->gameObject()->SetActive(true);
    EXPECT_TRUE(bridge->activeSelf());
    // The flag was present at enable, so no handler was added and the removal below cannot reach
    // the toggle.
    EXPECT_EQ(flags->Changed.Count(), 0u);
    ProfileFlags().clear();
    Say(std::string(ProgressFlags::RemoveFlagsPrefix) + ":bridge");
    EXPECT_TRUE(bridge->activeSelf()) << "shown until the next enable";
    toggle->gameObject()->SetActive(false);
    toggle->gameObject()->SetActive(true); // waiting now
    Say("anything");
    EXPECT_FALSE(bridge->activeSelf());
}

TEST_F(HubSceneSignals, ManyTogglesWaitOnTheSameFlagsEachWithItsOwnId) {
    UnlockedObjectToggle* boat = MakeToggle("boat");
    UnlockedObjectToggle* tower = MakeToggle("tower");
    Say(std::string(ProgressFlags::AddFlagPrefix) + ":boat");
    EXPECT_TRUE(boat->Target->activeSelf());
    // The one message reached both toggles: it showed the boat's target and hid the tower's, whose
    // id is still locked.
    EXPECT_FALSE(tower->Target->activeSelf());
    engine::Object::DestroyImmediate(boat->gameObject());
    Say(std::string(ProgressFlags::AddFlagPrefix) + ":tower");
    EXPECT_TRUE(tower->Target->activeSelf());
    // The handler left is the tower's: being unlocked while waiting does not remove it, only
    // disabling or destroying the toggle does.
    EXPECT_EQ(flags->Changed.Count(), 1u) << "a destroyed toggle takes its handler along";
}

TEST_F(HubSceneSignals, WithoutARecordAWaitingToggleHidesItsObject) {
    UnlockedObjectToggle* toggle = MakeToggle("gate");
    // The toggle was enabled while a record existed, so this covers the record vanishing during
    // the wait; no record counts as locked.
    UserDataStore::Data.reset();
    Say("anything");
    EXPECT_FALSE(toggle->Target->activeSelf());
}

TEST_F(HubSceneSignals, TheSceneEmitterRaisesTheSceneByNameOrByNumber) {
    std::vector<std::string> heard;
    GameSignals::Message->AddListener([&](std::string text) { heard.push_back(text); });
    auto* emitter = GameObject::Create("Sign")->AddComponent<lh::SceneSignalEmitter>();
    // Scene 1 gives HubIsland and 0 gives HubTown, while 99 has no name and is written as its
    // number. The 7 passed to Emit shows up in none of the messages.
    for (int scene : {1, 0, 99}) {
        emitter->Scene = scene;
        emitter->Emit(7);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"SceneSignal:HubIsland", "SceneSignal:HubTown", "SceneSignal:99"}));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Log, std::string(lh::SceneSignalEmitter::EmittedLog) + "SceneSignal:HubTown"));
}

TEST_F(HubSceneSignals, TheWalkStarterSetsTheCompanionsFlagOnItsOwnAnimatorAtStart) {
    GameObject* go = GameObject::Create("Walker");
    auto* animator = go->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>("Walker");
    // The parameter has to exist in the controller before the starter can set it.
    controller->AddParameter(std::string(lh::CompanionFollower::IdleParam),
                             engine::AnimatorControllerParameterType::Bool);
    controller->AddState("Walk", 1.f, true);
    animator->setRuntimeAnimatorController(controller);
    auto* agent = go->AddComponent<engine::NavMeshAgent>();
    auto* starter = go->AddComponent<lh::WalkAnimationStarter>();
    EXPECT_FALSE(animator->GetBool(lh::CompanionFollower::IdleParam));
    // The flag is set at start, not when the component is added: it is false before this frame and
    // true after it.
    Step();
    EXPECT_TRUE(animator->GetBool(lh::CompanionFollower::IdleParam));
    // The test never assigned these two fields; the starter found both components on its own
    // object.
    EXPECT_EQ(starter->Agent.get(), agent);
    EXPECT_EQ(starter->Animator.get(), animator);
}

} // namespace
