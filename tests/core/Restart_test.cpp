// Persistent roots and the two restarts: what survives the in-app restart, what it clears, the
// resume marker, and the relaunch of the player.
#include "core/AppRestart.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/SceneSwitcher.h"
#include "core/SceneTransitionHub.h"
#include "core/SpawnSpotSelector.h"
#include "lessons/HubStartupHook.h"
#include "lessons/LessonController.h"
#include "lessons/LevelContentSpawner.h"
#include "lessons/LocatedObject.h"
#include "lessons/SceneContentRegistry.h"
#include "lessons/TargetAsset.h"
#include "lessons/UserDataStore.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/core/CoreTest.h"
#include "tests/core/HubMenuFixture.h"

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Ref;
using lh::SceneSwitcher;

// Runs the in-app restart and the full relaunch against a made-up signed-in session and checks
// what is left. SetUp registers a start scene and a hub scene, and EnterSignedInHub loads the hub
// and fills in the settings, the user data and the persistent roots. RestartApp clears signals and
// session state within the call, while destroyed roots and the scene change show only after a
// Step, so each test looks before or after a frame as its subject needs. Further tests cover parts
// the restart relies on: the coroutine runner, the hub root and its catalog, and the popup queue.
class Restart : public lh::test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::SceneRegistry::Register(
            SceneSwitcher::StartSceneName, [](engine::Scene&) { GameObject::Create("StartSceneObject"); }, 0);
        engine::SceneRegistry::Register(
            "HubTown", [](engine::Scene&) { GameObject::Create("HubObject"); }, 1);
    }

    // The settings, a hub scene and persistent roots as a signed-in session has them.
    void EnterSignedInHub() {
        settings = MakeSettings();
        engine::SceneManager::LoadScene("HubTown");
        // The load is given a frame to take effect; the assertion below stops the test if the hub
        // did not become the active scene, since RestartApp does nothing in the start scene.
        Step();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "HubTown");
        // The name is what saves this root: DestroyTransientRoots spares roots by name, and being
        // marked persistent is not enough.
        kept = GameObject::Create(std::string(SceneSwitcher::KeptRootNameB));
        engine::Object::DontDestroyOnLoad(kept.get());
        transient = GameObject::Create("HubRoot");
        transient->AddComponent<lh::GameManager>();
        // From here on this is the state a restart has to clear, except for the account key, which
        // has to survive it.
        settings->Ready = true;
        lh::UserDataStore::Data = std::make_shared<lh::UserData>();
        lh::UserDataStore::Token = "learner";
        lh::AppSettings::SetAccountKey("key-1");
    }

    Ref<lh::AppSettings> settings;
    // A Ref turns false once its object is destroyed, so tests can ask about an object after a
    // restart, where a raw pointer would dangle.
    Ref<GameObject> kept, transient;
};

TEST_F(Restart, KeepsTheNamedRootsAndDestroysTheOthersAtTheEndOfTheFrame) {
    EnterSignedInHub();
    int runs = 0;
    // Scheduled before the restart, so that it can complete only if the runner and its pending
    // routines live through it.
    lh::CoroutineRunner::RunAfterDelay(0.05f, [&] { ++runs; });

    SceneSwitcher::RestartApp(false);
    // Deferred: still there for the rest of this frame.
    EXPECT_TRUE(transient);
    Step();

    EXPECT_FALSE(transient);
    // The static instance must go with its object, or the next hub root would be taken for a
    // second one and destroy itself.
    EXPECT_FALSE(lh::GameManager::Instance);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(settings);
    // The surviving settings must be the very same object, not a new one made during the restart.
    EXPECT_EQ(lh::AppSettings::Instance.get(), settings.get());
    ASSERT_TRUE(lh::CoroutineRunner::Instance);
    EXPECT_EQ(lh::CoroutineRunner::Instance->gameObject()->name(), lh::CoroutineRunner::CoroutineRunnerObjectName);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), SceneSwitcher::StartSceneName);
    EXPECT_TRUE(GameObject::Find("StartSceneObject"));
    EXPECT_FALSE(GameObject::Find("HubObject"));

    // A routine started before the restart still runs on the surviving runner.
    Step(6);
    EXPECT_EQ(runs, 1);
}

TEST_F(Restart, ClearsTheSignedInStateButKeepsTheAccountKey) {
    EnterSignedInHub();
    int calls = 0;
    // One listener on each kind of signal shares the counter, so a single zero shows that both
    // lists were emptied.
    lh::GameSignals::Message->AddListener([&](std::string) { ++calls; });
    lh::SceneTransitionHub::SceneArrived.Add([&] { ++calls; });
    lh::SceneTransitionHub::CurrentSceneIndex = 1;
    lh::SceneTransitionHub::IsLoading = true;
    auto oldApi = lh::AppSettings::Api;

    SceneSwitcher::RestartApp(false);
    // No frame is stepped between the restart and these raises: listeners have to be gone by the
    // time RestartApp returns.
    lh::GameSignals::Message->Raise("after");
    lh::SceneTransitionHub::SceneArrived.Raise();

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lh::SceneTransitionHub::CurrentSceneIndex, 0);
    EXPECT_FALSE(lh::SceneTransitionHub::IsLoading);
    EXPECT_NE(lh::AppSettings::Api, oldApi);
    EXPECT_FALSE(lh::UserDataStore::Data);
    EXPECT_TRUE(lh::UserDataStore::Token.empty());
    EXPECT_FALSE(settings->Ready);
    EXPECT_EQ(lh::AppSettings::AccountKey(), std::optional<std::string>("key-1"));
    // The restart was asked for without resuming, so no marker may be left for the next start.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SceneSwitcher::ResumePrefKey));
}

// A restart removes signal listeners, yet the start-up hook is installed only once per process.
// This test follows its subscriptions through a restart, into a new hub and on to the reward trip.
TEST_F(Restart, WhatTheStartUpHookSubscribedFollowsTheNextHubAfterARestart) {
    lh::HubStartupHook::Install(); // as at process start
    // The 2 is the same number that HubIsland is registered under and that CurrentSceneIndex is
    // given below.
    auto target = std::make_shared<lh::ObjectTarget>("Globe", 2, 0);
    engine::SceneRegistry::Register(
        "HubIsland",
        [target](engine::Scene&) {
            auto* globe = GameObject::Create("Globe");
            globe->transform()->setPosition({3, 0, 3});
            globe->AddComponent<lh::TargetedSceneObject>()->Target = target;
            auto* lessons = GameObject::Create("Lessons")->AddComponent<lh::LessonController>();
            // Two sections are needed because completing the one at index 1 is what starts the
            // reward trip.
            for (int i = 0; i < 2; ++i) lessons->Sections.push_back(std::make_shared<lh::LessonSection>("Section"));
        },
        2);
    EnterSignedInHub();
    SceneSwitcher::RestartApp(false);
    Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), SceneSwitcher::StartSceneName);

    // Signed in again: the next hub is visited as scene travel arrives there.
    engine::SceneManager::LoadScene("HubIsland");
    Step();
    // Set by hand in place of real scene travel, and before the raise, so that listeners already
    // see the new index; the restart had put it back to 0.
    lh::SceneTransitionHub::CurrentSceneIndex = 2;
    lh::SceneTransitionHub::SceneArrived.Raise();
    EXPECT_TRUE(lh::SceneContentRegistry::IsReady);
    ASSERT_EQ(lh::SceneContentRegistry::TargetObjects.size(), 1u);
    auto at = lh::LevelContentSpawner::TryGetTargetLocation(target.get());
    ASSERT_TRUE(at.has_value()) << "the guide line finds the lesson's target";
    EXPECT_EQ(*at, engine::Vector3(3, 0, 3));

    // The reward trip follows the new hub's lessons: a completed second section starts it.
    lh::SceneTransitionHub::HubReady.Raise();
    lh::LessonController* lessons = lh::LessonController::Instance.get();
    ASSERT_TRUE(lessons);
    // Raised on the new hub's own controller, so ReturnScene can become 2 only if the reward trip
    // listens to this one and not to a controller from before the restart.
    lessons->SectionCompleted.Raise(lessons->Sections[1].get());
    EXPECT_EQ(lh::SpawnSpotSelector::ReturnScene, 2);
}

TEST_F(Restart, ResumeLeavesTheMarker) {
    EnterSignedInHub();
    SceneSwitcher::RestartApp(true);
    // Read with no frame in between: the marker is written during the call.
    EXPECT_EQ(engine::PlayerPrefs::GetString(SceneSwitcher::ResumePrefKey), SceneSwitcher::ResumeValue);
}

TEST_F(Restart, InTheStartSceneDoesNothingAtAll) {
    settings = MakeSettings();
    engine::SceneManager::LoadScene(SceneSwitcher::StartSceneName);
    Step();
    // A persistent root without a kept name would be destroyed by a restart from any other scene.
    auto other = Ref<GameObject>(GameObject::Create("Transient"));
    engine::Object::DontDestroyOnLoad(other.get());
    int calls = 0;
    lh::GameSignals::Message->AddListener([&](std::string) { ++calls; });

    // Resuming is asked for on purpose, so the missing marker shows that the call returned before
    // writing anything.
    SceneSwitcher::RestartApp(true);
    Step();

    EXPECT_TRUE(other);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SceneSwitcher::ResumePrefKey));
    lh::GameSignals::Message->Raise("still here");
    // A count of one means the listener added before the call is still subscribed.
    EXPECT_EQ(calls, 1);
}

// MakeSettings is not called here. Without the settings the transient roots cannot be listed, so
// an error is logged and they are all left in place.
TEST_F(Restart, WithoutTheSettingsNothingIsDestroyed) {
    auto root = Ref<GameObject>(GameObject::Create("Transient"));
    engine::Object::DontDestroyOnLoad(root.get());
    SceneSwitcher::DestroyTransientRoots();
    // Destruction waits for the end of the frame, so checking the root without this step would
    // prove nothing.
    Step();
    EXPECT_TRUE(root);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, SceneSwitcher::RootListErrorLog));
}

TEST_F(Restart, TheRunnerIsCreatedOnceAtStartUpAndRunsItsKinds) {
    lh::CoroutineRunner::Create(); // the fixture made it already
    EXPECT_EQ(GameObject::FindObjectsOfType<lh::CoroutineRunner>().size(), 1u);

    std::vector<std::string> order;
    // An empty callback must be accepted and skipped; calling an empty std::function would throw.
    lh::CoroutineRunner::RunNextFrame({});
    lh::CoroutineRunner::RunNextFrame([&] { order.push_back("next"); });
    lh::CoroutineRunner::RunAfterDelay(0.1f, [&] { order.push_back("delay"); });
    lh::CoroutineRunner::RunRepeating(0.05f, [&] { order.push_back("repeat"); });
    // A repeating routine runs its first round inside the call, before any frame has passed.
    EXPECT_EQ(order, std::vector<std::string>{"repeat"});
    Step(1, 0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"repeat", "next"}));
    // With frames of 0.02 s, a wait of 0.05 s ends between 0.04 and 0.06 and so runs at 0.06.
    // Counted on from there it is due at 0.11 and runs at 0.12.
    Step(5, 0.02f); // 0.12 s: the repeat again at 0.06 and 0.12, the delay at 0.1
    EXPECT_EQ(order, (std::vector<std::string>{"repeat", "next", "repeat", "delay", "repeat"}));
}

TEST_F(Restart, FullRestartSavesTheMarkerThenStartsThePlayerThenQuits) {
    // The player's path is derived from the data folder by dropping the _Data ending.
    engine::Application::SetDataPath("/opt/lessonhub/lessonhub_Data");
    std::string started;
    bool markerOnDisk = false;
    engine::Application::SetProcessLauncher([&](const std::string& path, const std::vector<std::string>&) {
        started = path;
        // Reloading drops the values held in memory, so a marker that was set but not yet saved
        // would not be found.
        engine::PlayerPrefs::ReloadForTests(); // what a new process would read
        markerOnDisk = engine::PlayerPrefs::GetString(SceneSwitcher::ResumePrefKey) == SceneSwitcher::ResumeValue;
        return true;
    });

    lh::AppRestart::RestartApplication(true);

    EXPECT_EQ(started, "/opt/lessonhub/lessonhub");
    EXPECT_TRUE(markerOnDisk);
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(Restart, AFailedRelaunchKeepsThisProcessRunning) {
    // A launcher that returns false stands for a player that could not be started. Quitting then
    // would leave the user with no running program.
    engine::Application::SetProcessLauncher([](const std::string&, const std::vector<std::string>&) { return false; });
    lh::AppRestart::RestartNow();
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, lh::AppRestart::RelaunchFailedLog));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(SceneSwitcher::ResumePrefKey));
}

TEST_F(Restart, ASecondHubRootDestroysItselfAtOnceAndTheFirstKeepsItsCatalog) {
    auto prefab = [](const char* name) { return std::make_shared<engine::Prefab>(name, [](GameObject&) {}); };
    engine::Resources::Register("Hub/Chair", prefab("Chair"));
    engine::Resources::Register("Hub/Table", prefab("Table"));
    auto firstLamp = prefab("Lamp");
    engine::Resources::Register("Hub/Lamp", firstLamp);
    // Same prefab name under another path. The catalog goes by name, so this one clashes with the
    // first Lamp: an error is logged, the first is kept, and four registrations give three items.
    engine::Resources::Register("Hub/More/Lamp", prefab("Lamp"));

    auto* first = GameObject::Create("HubRoot")->AddComponent<lh::GameManager>();
    // No frame has been stepped: adding the component is enough to set the instance and fill the
    // catalog.
    ASSERT_EQ(lh::GameManager::Instance.get(), first);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Lamp"));
    EXPECT_TRUE(log.Contains(lh::GameManager::GameManagerReadyLog));
    ASSERT_TRUE(first->Resources);
    EXPECT_EQ(first->Resources->Items.size(), 3u);
    EXPECT_EQ(first->Resources->Get("Lamp"), firstLamp);
    // An unknown name gives null and an error that ends in the name asked for.
    EXPECT_EQ(first->Resources->Get("Sofa"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(lh::ResourceCatalog::ResourceMissingPrefix) + "Sofa"));
    ASSERT_TRUE(first->ApiHolder && first->ApiHolder->Client);
    // The hub root holds a client of its own, separate from the one in the settings.
    EXPECT_NE(first->ApiHolder->Client, lh::AppSettings::Api);

    Ref<GameObject> second(GameObject::Create("HubRoot2"));
    second->AddComponent<lh::GameManager>();
    // Unlike roots removed by a restart, the duplicate is gone with no frame stepped, and its
    // removal must not clear the first one's instance.
    EXPECT_FALSE(second);
    EXPECT_EQ(lh::GameManager::Instance.get(), first);
}

TEST_F(Restart, HideAndShowCallTheirHookBeforeSwitchingTheRoot) {
    auto* manager = GameObject::Create("HubRoot")->AddComponent<lh::GameManager>();
    std::vector<std::string> seen;
    manager->Hidden = [&] {
        // The hook notes whether the root is still active while it runs, so the recorded text
        // gives the order of hook and switch.
        seen.push_back(manager->gameObject()->activeSelf() ? "hidden-while-active" : "hidden-late");
    };
    manager->Shown = [&] {
        seen.push_back(manager->gameObject()->activeSelf() ? "shown-late" : "shown-while-inactive");
    };
    manager->Hide();
    EXPECT_FALSE(manager->gameObject()->activeSelf());
    // Show has to work on a manager whose own object is inactive.
    manager->Show();
    EXPECT_TRUE(manager->gameObject()->activeSelf());
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden-while-active", "shown-while-inactive"}));
}

TEST_F(Restart, WithAPopupShowingClosesItWithoutAdvancingThenRunsTheQueuedCallbacksInOrder) {
    EnterSignedInHub();
    Step(); // the hub root's Start
    auto parts = lh::test::MakeHubMenu(transient->transform());
    transient->GetComponent<lh::GameManager>()->Menu = parts.menu;
    Step(); // the menu's Start
    std::vector<std::string> order;
    // The first popup is shown at once and the other two wait. C is of another kind, to show that
    // the kind does not change the order of the callbacks.
    parts.menu->EnqueuePopupOfKind("A", "a", lh::PopupKind::Message, [&] { order.push_back("A"); });
    parts.menu->EnqueuePopupOfKind("B", "b", lh::PopupKind::Message, [&] { order.push_back("B"); });
    parts.menu->EnqueuePopupOfKind("C", "c", lh::PopupKind::Section, [&] { order.push_back("C"); });
    Ref<lh::PopupPanel> showing = lh::PopupPanel::Current.get();
    ASSERT_TRUE(showing);

    SceneSwitcher::RestartApp(false);
    // The callbacks run inside RestartApp, before the menu and its panel are destroyed at the end
    // of the frame.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(lh::PopupPanel::Current); // B was never shown
    EXPECT_EQ(parts.menu->QueuedPopups(), 0u);
    Step();
    EXPECT_FALSE(showing);
    EXPECT_TRUE(GameObject::FindObjectsOfType<lh::PopupPanel>().empty());
    // Checked again after the frame: destroying the panel must not run a callback a second time.
    EXPECT_EQ(order.size(), 3u);
}

} // namespace
