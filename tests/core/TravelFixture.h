// A hub as scene travel meets it: a persistent hub root holding the player (character controller,
// companion spawner), the main camera, a loading screen and a menu with a content fader template
// and a lesson control panel; two hub scenes with spawn points and a built-in scene; a user record.
#pragma once

#include "core/CompanionSpawner.h"
#include "core/ContentDevBootstrap.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/LessonControlPanel.h"
#include "core/SceneTransitionHub.h"
#include "hub/interactables/SpawnPoint.h"
#include "hub/interactables/TravelCutscene.h"
#include "hub/player/PlayerController.h"
#include "lessons/ContentFader.h"
#include "lessons/LoadingScreen.h"
#include "lessons/TravelPanel.h"
#include "lessons/UserDataStore.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/core/CoreTest.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace lh::test {

// Builds a small hub for travel tests: SetUp resets the static travel state, registers three
// scenes, loads the town, installs a user record with one current course and then creates the hub
// root with its player, camera and menu. A PointSetup is one row describing a spawn point, and the
// island's scene builder turns the rows into objects when that scene loads, so a test fills
// islandPoints before it travels there. Signal messages, and travel events once a test asks for
// them, go to the shared EventLog, where their relative order can be checked.
struct PointSetup {
    int home, linked, id;
    engine::Vector3 position, euler;
};

class TravelTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // This state is static and outlives a fixture. It is reset before any scene is registered
        // or loaded, so that points, listeners or a pending action from an earlier test do not
        // reach this one.
        SceneTransitionHub::Reset();
        SpawnPoint::All.clear();
        GameSignals::ResetSignals();
        PlayerController::PendingAction.Clear();
        engine::SceneRegistry::Register(
            "HubTown", [](engine::Scene&) { engine::GameObject::Create("TownGround"); }, 0);
        engine::SceneRegistry::Register(
            "HubIsland",
            [this](engine::Scene&) {
                // Runs on loading and reads the list through the captured fixture, so rows added
                // after SetUp still count. With an empty list the island has no spawn points.
                for (const PointSetup& setup : islandPoints) {
                    auto* point = engine::GameObject::Create("Point")->AddComponent<SpawnPoint>();
                    point->HomeScene = setup.home;
                    point->LinkedScene = setup.linked;
                    point->SpawnId = setup.id;
                    point->SpawnPosition = setup.position;
                    point->SpawnRotation = setup.euler;
                }
            },
            1);
        // Registered without the number that the two hub scenes pass, so it takes whatever default
        // Register has.
        engine::SceneRegistry::Register("PaintStudio", [](engine::Scene&) { engine::GameObject::Create("Easel"); });
        engine::SceneManager::LoadScene("HubTown");
        // Gives the town load its frame before the hub objects are created.
        Step();

        auto data = std::make_shared<UserData>();
        // The course has to exist before SetCurrent(0), or index 0 would point past the end of an
        // empty list.
        data->Courses.emplace_back();
        data->SetCurrent(0);
        UserDataStore::Data = data;

        BuildHub();
        // Added after ResetSignals above; a listener added earlier would be lost in the reset.
        GameSignals::Message->AddListener([](std::string m) { EventLog::Add("message " + m); });
        // Gives the new hub components a first frame before the test body starts.
        Step();
    }
    void TearDown() override {
        // The record is held by a static pointer, so it is dropped here instead of staying visible
        // to the next test.
        UserDataStore::Data.reset();
        EventLog::Clear();
        CoreTest::TearDown();
    }

    void BuildHub() {
        auto* rootObject = engine::GameObject::Create("HubRoot");
        root = rootObject->AddComponent<GameManager>();
        auto* playerObject = engine::GameObject::Create("Player", rootObject->transform());
        // Added ahead of PlayerController, so the controller is already on the object when the
        // player component is created.
        controller = playerObject->AddComponent<engine::CharacterController>();
        player = playerObject->AddComponent<PlayerController>();
        playerObject->AddComponent<CompanionSpawner>();
        root->Player = player;

        auto* cameraObject = engine::GameObject::Create("Camera", rootObject->transform());
        cameraObject->setTag(engine::Camera::MainCameraTag);
        camera = cameraObject->AddComponent<engine::Camera>();

        auto* menuObject = engine::GameObject::Create("Menu", rootObject->transform());
        menu = menuObject->AddComponent<HubMenuController>();
        travelPanel = engine::GameObject::Create("TravelPanel", menuObject->transform())->AddComponent<TravelPanel>();
        menu->TravelPanel = travelPanel;
        controlPanel =
            engine::GameObject::Create("ControlPanel", menuObject->transform())->AddComponent<LessonControlPanel>();
        // These hubs run without the settings object; its stand-alone start is tested on its own.
        engine::Object::DestroyImmediate(ContentDevBootstrap::Instance->gameObject());
        exitButton = engine::GameObject::Create("Exit", controlPanel->transform())->AddComponent<engine::Button>();
        // Starts hidden, so a test that finds it active knows the code under test showed it.
        exitButton->gameObject()->SetActive(false);
        controlPanel->ExitButton = exitButton;
        menu->ControlPanel = controlPanel;
        // The builder runs for each instance, so every fader gets its own group and bar. The show
        // curve is flat at 1, while the hide curve falls from 1 to 0: at curve time 0.25 it gives
        // 0.75.
        menu->ContentFaderTemplate = std::make_shared<engine::Prefab>("ContentFader", [](engine::GameObject& go) {
            auto* fader = go.AddComponent<ContentFader>();
            fader->ShowCurve = engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
            fader->HideCurve = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
            fader->HideDuration = 0.5f;
            auto* group = engine::GameObject::Create("Group", go.transform());
            group->AddComponent<engine::CanvasGroup>();
            auto* bar = engine::GameObject::Create("Bar", group->transform())->AddComponent<engine::Image>();
            bar->setFillAmount(0.f);
            fader->Fills.emplace_back(bar);
        });
        root->Menu = menu;
    }

    // A loading screen on the hub root that fades over `show` and `hide` seconds.
    LoadingScreen* AddLoadingScreen(float show, float hide) {
        // The durations are captured by value because the prefab keeps the builder, which must not
        // depend on this call's parameters.
        auto prefab = std::make_shared<engine::Prefab>("Loading", [show, hide](engine::GameObject& go) {
            auto* screen = go.AddComponent<LoadingScreen>();
            screen->ShowDuration = show;
            screen->HideDuration = hide;
            // The two curves mirror each other: at curve time 0.25 showing gives 0.25 and hiding
            // gives 0.75.
            screen->ShowCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
            screen->HideCurve = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
            auto* group = engine::GameObject::Create("Group", go.transform());
            group->AddComponent<engine::CanvasGroup>();
            engine::GameObject::Create("Picture", group->transform())->AddComponent<engine::Image>();
        });
        // Needs BuildHub to have run, since the instance is parented to the hub root.
        engine::GameObject* made = engine::Instantiate(prefab, root->transform());
        return made->GetComponent<LoadingScreen>();
    }

    // Opt-in, so other tests keep a log without travel entries. Call it once per test: a second
    // call adds the listeners again and each event would be logged twice.
    void RecordTravelEvents() {
        SceneTransitionHub::SceneLoadStarted.Add([](int i) { EventLog::Add("started " + std::to_string(i)); });
        SceneTransitionHub::SceneArrived.Add([] { EventLog::Add("arrived"); });
    }

    engine::Vector3 PlayerPosition() const { return player->transform()->position(); }

    std::vector<PointSetup> islandPoints;
    // These pointers are filled in by BuildHub. The fixture does not delete the objects behind
    // them.
    GameManager* root = nullptr;
    PlayerController* player = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Camera* camera = nullptr;
    HubMenuController* menu = nullptr;
    TravelPanel* travelPanel = nullptr;
    LessonControlPanel* controlPanel = nullptr;
    engine::Button* exitButton = nullptr;
};

} // namespace lh::test
