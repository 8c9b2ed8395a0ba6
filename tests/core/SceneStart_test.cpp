// A hub scene started without the boot scene (player made, placed, held still for real seconds,
// companion beside it, frame pacing set) and the three-step signal relay with its cancel.
#include "core/ChainStepMarker.h"
#include "core/CompanionSpawner.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/SignalRelayChain.h"
#include "core/StandaloneSceneStarter.h"
#include "hub/player/CompanionFollower.h"
#include "hub/player/PlayerController.h"
#include "lessons/UserDataStore.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lh;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using lh::test::EventLog;

// Exercises two separate pieces: a starter that makes a player when the scene has no GameManager,
// and a chain that answers messages on a shared signal with messages of its own. The first fixture
// builds a floor, a player prefab and the starter but steps no frame, so a test can still add a
// hub root or stop time first. The second puts its listener on the signal before the chain exists,
// so the event log holds each message ahead of the chain's answer to it.
class StandaloneStart : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        geometry.AddFloor(-50, -50, 50, 50);
        // Built before any player is made, because the companion carries a NavMeshAgent, which
        // needs a mesh to stand on.
        ASSERT_TRUE(engine::NavMesh::Build(geometry.vertices(), geometry.triangles()));
        auto companion = std::make_shared<engine::Prefab>("Cat", [](GameObject& go) {
            go.AddComponent<engine::NavMeshAgent>();
            go.AddComponent<CompanionFollower>();
        });
        // The lambda holds `companion` by value, so the cat prefab lives as long as the player
        // prefab that hands it out.
        playerPrefab = std::make_shared<engine::Prefab>("HubPlayer", [companion](GameObject& go) {
            go.AddComponent<engine::CharacterController>();
            go.AddComponent<PlayerController>();
            go.AddComponent<CompanionSpawner>()->Companions = {{"cat", companion}};
        });
        UserDataStore::Data = std::make_shared<UserData>();
        // Must equal the id given to the spawner above, or no companion would be matched to the
        // profile.
        UserDataStore::Data->Profile.Companions.SelectedId = "cat";
        auto* cameraObject = GameObject::Create("Camera");
        cameraObject->setTag(engine::Camera::MainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();
        auto* go = GameObject::Create("Start");
        go->transform()->SetPositionAndRotation(Vector3(5.f, 0.f, -3.f), Quaternion::Euler(0.f, 90.f, 0.f));
        starter = go->AddComponent<StandaloneSceneStarter>();
        starter->PlayerPrefab = playerPrefab;
        // Frame rate 30 and vsync 0 differ from the 60 and 1 that the starter sets, so a test can
        // tell whether it acted.
        engine::Application::setTargetFrameRate(30);
        engine::QualitySettings::setVSyncCount(0);
    }
    void TearDown() override {
        // The user data and the navigation mesh are static state that outlives a test, so both are
        // dropped here before the next fixture runs.
        UserDataStore::Data.reset();
        engine::NavMesh::Clear();
        EngineTest::TearDown();
    }

    engine::NavMeshGeometry geometry;
    std::shared_ptr<engine::Prefab> playerPrefab;
    engine::Camera* camera = nullptr;
    StandaloneSceneStarter* starter = nullptr;
};

TEST_F(StandaloneStart, WithAHubRootNothingHappens) {
    // Added before the first frame, so that the starter already finds a GameManager when it runs.
    GameObject::Create("HubRoot")->AddComponent<GameManager>();
    Step(3);
    EXPECT_EQ(GameObject::Find(std::string(StandaloneSceneStarter::StandalonePlayerName)), nullptr);
    EXPECT_EQ(PlayerController::Instance.get(), nullptr);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
}

TEST_F(StandaloneStart, AlonePlacesThePlayerHoldsItForRealSecondsAndBringsTheCompanion) {
    engine::Time::setTimeScale(0.f); // the hold runs on real time
    Step();
    PlayerController* player = PlayerController::Instance.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), StandaloneSceneStarter::StandalonePlayerName);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
    // The starter object's yaw of 90 degrees is passed on to the main camera as well as deciding
    // where the player looks from.
    EXPECT_NEAR(camera->transform()->eulerAngles().y, 90.f, 0.01f);
    auto atStart = [&] {
        Vector3 p = player->transform()->position();
        return (p - Vector3(5.f, 0.f, -3.f)).magnitude() < 1e-4f;
    };
    EXPECT_TRUE(atStart());
    EXPECT_FALSE(player->enabled());
    EXPECT_FALSE(player->Controller()->enabled());
    // Eighteen frames of 0.1 s leave the player held, and the wait below allows ten more, so the
    // hold has to end after 1.8 s and by 2.8 s.
    Step(18, 0.1f); // 1.8 s
    EXPECT_FALSE(player->enabled());
    EXPECT_TRUE(atStart());
    ASSERT_TRUE(StepUntil([&] { return player->enabled(); }, 10, 0.1f));
    EXPECT_TRUE(player->Controller()->enabled());
    CompanionFollower* cat = CompanionSpawner::Instance->Spawned.get();
    ASSERT_NE(cat, nullptr);
    Vector3 at = cat->transform()->position();
    // The start is at (5, 0, -3), so the cat belongs two units further along +x, at x = 7 with z
    // unchanged.
    EXPECT_NEAR(at.x, 7.f, 0.05f);
    EXPECT_NEAR(at.z, -3.f, 0.05f);
}

// Sets up a hub root with one shown and one hidden marker, and a chain outside that root, so a
// test can destroy the root and keep the chain. The signals are reset before the logging listener
// is added, so listeners from an earlier test do not add lines.
class RelayChain : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        GameSignals::ResetSignals();
        GameSignals::Message->AddListener([](std::string text) { EventLog::Add(text); });
        auto* root = GameObject::Create("HubRoot");
        root->AddComponent<GameManager>();
        // The hidden marker is there because a cancel must also reach highlights on inactive
        // objects.
        for (bool active : {true, false}) {
            auto* go = GameObject::Create(active ? "Shown" : "Hidden", root->transform());
            auto* highlight = go->AddComponent<engine::Image>();
            auto* marker = go->AddComponent<ChainStepMarker>();
            marker->Highlight = highlight;
            highlights.push_back(highlight);
            go->SetActive(active);
        }
        GameObject::Create("Chain")->AddComponent<SignalRelayChain>();
        // One frame lets the new components start up before a test says anything.
        Step();
    }
    void TearDown() override {
        EventLog::Clear();
        EngineTest::TearDown();
    }
    static void Say(std::string_view text) { GameSignals::Message->Raise(std::string(text)); }

    std::vector<engine::Image*> highlights;
};

TEST_F(RelayChain, StepsAnswerInOrderOnlyAfterTheStart) {
    using C = SignalRelayChain;
    Say(C::ChainStep2Message); // before the start: nothing
    Say(C::ChainStartMessage);
    Say(C::ChainStartMessage); // once only
    Say(C::ChainStep3Message); // out of turn: nothing
    Say(C::ChainStep2Message);
    Say(C::ChainStep3Message);
    Say(C::ChainStep3Message);
    // Seven messages are said and three are answered, which makes ten lines. The first step 2, the
    // second start and the early step 3 have no raised line after them, and neither does the
    // repeated step 3 at the end.
    const std::vector<std::string> expected{std::string(C::ChainStep2Message), std::string(C::ChainStartMessage),
                                            std::string(C::ChainStep1Raised),  std::string(C::ChainStartMessage),
                                            std::string(C::ChainStep3Message), std::string(C::ChainStep2Message),
                                            std::string(C::ChainStep2Raised),  std::string(C::ChainStep3Message),
                                            std::string(C::ChainStep3Raised),  std::string(C::ChainStep3Message)};
    EXPECT_EQ(EventLog::Lines(), expected);
}

TEST_F(RelayChain, ACancelAfterTheStartEndsItAndSwitchesOffEveryMarker) {
    using C = SignalRelayChain;
    Say(C::ChainCancelMessage); // before the start: not listened for
    // Confirms the highlights were on to begin with, so the later check proves that the cancel
    // switched them off.
    for (engine::Image* h : highlights) EXPECT_TRUE(h->enabled());
    Say(C::ChainStartMessage);
    Say(C::ChainCancelMessage);
    for (engine::Image* h : highlights) EXPECT_FALSE(h->enabled()) << h->name();
    EventLog::Clear();
    Say(C::ChainStep2Message);
    Say(C::ChainStep3Message);
    // A new start is said as well, to show that a cancelled chain does not begin again: the log
    // then holds just the three messages said.
    Say(C::ChainStartMessage);
    EXPECT_EQ(EventLog::Lines(),
              (std::vector<std::string>{std::string(C::ChainStep2Message), std::string(C::ChainStep3Message),
                                        std::string(C::ChainStartMessage)}));
}

TEST_F(RelayChain, ACancelWithoutAHubRootStillEndsTheChain) {
    using C = SignalRelayChain;
    // The markers are children of the root and go with it, so `highlights` must not be read from
    // here on.
    engine::Object::DestroyImmediate(GameManager::Instance->gameObject());
    Say(C::ChainStartMessage);
    Say(C::ChainCancelMessage);
    EventLog::Clear();
    Say(C::ChainStep2Message);
    // The single line is the message itself; a chain still running would have added its step 2
    // answer.
    EXPECT_EQ(EventLog::Lines(), std::vector<std::string>{std::string(C::ChainStep2Message)});
}

} // namespace
