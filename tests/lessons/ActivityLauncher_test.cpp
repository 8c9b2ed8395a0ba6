// The activity launcher and run screen: a run logged step by step with its sounds and the
// launcher's controls, the way back with the camera, and the focus zone's saved pose.
#include "core/AddressablesService.h"
#include "core/SessionEventLog.h"
#include "lessons/ActivityLauncher.h"
#include "lessons/ActivityRunScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

// An activity whose answers the test gives.
class GivenActivity : public ActivityScreen {
public:
    // Counts the calls, so a restart shows as 2.
    int Begun = 0;
    // Taken inside Begin, because looking after the button press could not tell whether the log
    // opened its step before or after the activity began.
    bool StepOpenAtBegin = false;
    void Begin() override {
        ++Begun;
        StepOpenAtBegin = SessionEventLog::CurrentStep.has_value();
    }
    void LockAnswers() override {}
};

// Works with two scenes: an empty one that holds the launcher and an activity scene whose builder
// runs when it is loaded. The launcher, the camera and the focus zone exist from SetUp on, while
// `run` and `activity` stay null until the launcher loads the second scene. Tests press the
// buttons directly and then step frames until the load or the glide has finished.
class Launcher : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneRegistry::Register("Launcher", [](engine::Scene&) {});
        // Registering only stores the builder. It has to happen before a button asks for the scene
        // by this name.
        engine::SceneRegistry::Register(std::string(ActivityLauncher::SceneName3),
                                        [this](engine::Scene&) { BuildActivityScene(); });
        // The scene switch is finished before the launcher and its objects are created, so the
        // switch cannot take them away.
        engine::SceneManager::LoadScene("Launcher");
        Step();

        auto* root = engine::GameObject::Create("Launcher");
        // The fields are filled after the component is added but before the Step at the end of
        // SetUp, because the launcher wires its buttons when it starts.
        launcher = root->AddComponent<ActivityLauncher>();
        auto button = [root](const char* name) {
            return engine::GameObject::Create(name, root->transform())->AddComponent<engine::Button>();
        };
        launcher->QuitButton = button("Quit");
        launcher->SceneButton1 = button("Scene1");
        launcher->SceneButton2 = button("Scene2");
        launcher->SceneButton3 = button("Scene3");
        launcher->BackButton = button("Back");
        launcher->LoadingObject = engine::GameObject::Create("Loading", root->transform());
        // Hidden from the beginning, so seeing it active later proves that a load switched it on.
        launcher->LoadingObject->SetActive(false);
        launcher->MenuObject = engine::GameObject::Create("Menu", root->transform());
        launcher->MenuObject2 = engine::GameObject::Create("Menu2", root->transform());

        camera = engine::GameObject::Create("Camera")->transform();
        // A position and a tilt away from the defaults let the return test tell a restored pose
        // from a reset one.
        camera->setPosition({0, 5, -10});
        camera->setRotation(engine::Quaternion::Euler(20, 0, 0));
        zone = engine::GameObject::Create("FocusZone")->AddComponent<CameraFocusZone>();
        zone->CameraTransform = camera;
        zone->FocusSound = zone->gameObject()->AddComponent<engine::AudioSource>();
        zone->FocusSound->setClip(chime);
        // With automatic play off, a playing source means that the zone started it.
        zone->FocusSound->setPlayOnAwake(false);
        launcher->FocusZone = zone;
        auto* player = engine::GameObject::Create("Player");
        // The zone recognises the player by this tag; the tests pass the collider to the zone by
        // hand.
        player->setTag(std::string(CameraFocusZone::PlayerTag));
        playerCollider = player->AddComponent<engine::BoxCollider>();
        Step();
    }

    // Called by the scene registry while the activity scene loads. It fills the screen's
    // references before the screen starts, and it sets `run`, which OpenActivity uses as the sign
    // that the scene exists.
    void BuildActivityScene() {
        auto* root = engine::GameObject::Create("Activity");
        run = root->AddComponent<ActivityRunScreen>();
        auto relay = [root](const char* name) {
            auto* go = engine::GameObject::Create(name, root->transform());
            auto* r = go->AddComponent<ButtonActionRelay>();
            r->Button = go->AddComponent<engine::Button>();
            return r;
        };
        run->StartRelay = relay("Start");
        run->RestartRelay = relay("Restart");
        run->HudObject = engine::GameObject::Create("Hud", root->transform())->AddComponent<engine::Image>();
        // The display starts hidden so that a run has to show it.
        run->HudObject->gameObject()->SetActive(false);
        activity = engine::GameObject::Create("Quiz", root->transform())->AddComponent<GivenActivity>();
        run->Activity = activity;
        auto sound = [root, this](const char* name) {
            auto* source = engine::GameObject::Create(name, root->transform())->AddComponent<engine::AudioSource>();
            source->setClip(chime);
            source->setPlayOnAwake(false);
            return source;
        };
        run->CorrectSound = sound("Correct");
        run->WrongSound = sound("Wrong");
        run->StartSound = sound("StartSound");
        run->EndSound = sound("EndSound");
    }

    void OpenActivity() {
        launcher->SceneButton3->Press();
        // Both conditions are needed: the loading object is already hidden before the load begins,
        // so waiting for that alone would succeed at once. A failed ASSERT here leaves this helper
        // but not the test that called it.
        ASSERT_TRUE(StepUntil([this] { return run && !launcher->LoadingObject->activeSelf(); }));
        Step(2);
    }
    // Reads the object's own switch and ignores its parents, so a button under a hidden parent can
    // still count as shown.
    bool Shown(const engine::Component* c) const { return c->gameObject()->activeSelf(); }
    // Steps in frames of 0.1 s. Adding 0.5 before the cast rounds to the nearest count, so 1.1 s
    // gives 11 frames even if the product falls slightly below 11.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 10.f + 0.5f), 0.1f); }

    // At 0.3 s the clip is over well before the 1.2 s wait between two answers ends.
    std::shared_ptr<engine::AudioClip> chime = engine::AudioClip::Create("chime", 0.3f);
    ActivityLauncher* launcher = nullptr;
    CameraFocusZone* zone = nullptr;
    engine::Transform* camera = nullptr;
    engine::Collider* playerCollider = nullptr;
    // A Ref turns false once its object is destroyed, which is how the back test sees that the
    // scene is gone. The plain pointer `activity` gives no such sign and must not be used after
    // the unload.
    engine::Ref<ActivityRunScreen> run;
    GivenActivity* activity = nullptr;
};

TEST_F(Launcher, StartWiresTheButtonsHidesBackAndConfinesTheCursor) {
    EXPECT_EQ(ActivityLauncher::Instance.get(), launcher);
    EXPECT_FALSE(Shown(launcher->BackButton.get()));
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    launcher->QuitButton->Press();
    EXPECT_TRUE(engine::Application::QuitRequested());
}

TEST_F(Launcher, ASceneButtonHidesTheMenuShowsTheLoadingObjectAndLoadsTheSceneAdditively) {
    launcher->SceneButton3->Press();
    EXPECT_EQ(launcher->LoadedScene, ActivityLauncher::SceneName3);
    EXPECT_FALSE(launcher->MenuObject->activeSelf());
    EXPECT_FALSE(launcher->MenuObject2->activeSelf());
    // The loading object may take a few frames to appear, so up to 5 are allowed before waiting
    // for it to vanish again.
    EXPECT_TRUE(StepUntil([this] { return launcher->LoadingObject->activeSelf(); }, 5));
    ASSERT_TRUE(StepUntil([this] { return !launcher->LoadingObject->activeSelf(); }));
    EXPECT_TRUE(run);
    // The launcher's own scene must survive the load, since an additive load puts the activity
    // beside it.
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Launcher").isLoaded());
    // The run screen shows the launcher's controls until its activity starts.
    Step();
    EXPECT_TRUE(Shown(launcher->BackButton.get()));
    EXPECT_TRUE(Shown(launcher->QuitButton.get()));
}

// Follows one run from start to restart. The start opens a record and its first step, a wrong
// answer adds an attempt to that step, a right answer files the step and opens the next, and the
// end closes and logs the record.
TEST_F(Launcher, ARunIsLoggedStepByStepWithItsSoundsAndTheControlsHiddenMeanwhile) {
    OpenActivity();
    // The name has to be set before the start, and it serves one run: the restart below has none
    // and logs a warning.
    SessionEventLog::SetActivityName("Letters");
    run->StartRelay->Button->Press();
    ASSERT_TRUE(SessionEventLog::CurrentRecord);
    EXPECT_TRUE(SessionEventLog::CurrentStep);
    EXPECT_EQ(activity->Begun, 1);
    EXPECT_TRUE(activity->StepOpenAtBegin) << "the log opens its record before the activity begins";
    EXPECT_TRUE(run->StartSound->isPlaying());
    EXPECT_FALSE(Shown(launcher->BackButton.get()));
    EXPECT_FALSE(Shown(launcher->QuitButton.get()));
    EXPECT_TRUE(Shown(run->HudObject.get()));
    EXPECT_FALSE(Shown(run->StartRelay.get()));
    EXPECT_FALSE(Shown(run->RestartRelay.get()));

    activity->Answered.Raise(false);
    EXPECT_TRUE(run->WrongSound->isPlaying());
    EXPECT_FALSE(run->CorrectSound->isPlaying());
    EXPECT_EQ(SessionEventLog::CurrentStep->Attempts, 1);
    // A wrong answer leaves the step open, so nothing is filed in the record yet.
    EXPECT_TRUE(SessionEventLog::CurrentRecord->Steps.empty());
    Wait(1.2f);
    activity->Answered.Raise(true);
    EXPECT_TRUE(run->CorrectSound->isPlaying());
    ASSERT_EQ(SessionEventLog::CurrentRecord->Steps.size(), 1u);
    // The right answer is not counted as an attempt: one wrong and one right answer leave 1.
    EXPECT_EQ(SessionEventLog::CurrentRecord->Steps[0].Attempts, 1);
    // The 1.2 s between start and right answer are stored as whole seconds.
    EXPECT_EQ(SessionEventLog::CurrentRecord->Steps[0].DurationSeconds, 1);
    ASSERT_TRUE(SessionEventLog::CurrentStep);
    EXPECT_EQ(SessionEventLog::CurrentStep->Attempts, 0);

    activity->Finished.Raise();
    EXPECT_FALSE(SessionEventLog::CurrentRecord);
    // The logged text is the prefix followed by indented JSON whose first entry is the name, so a
    // change of key order or indentation breaks this check.
    EXPECT_TRUE(log.Contains(std::string(SessionEventLog::ActivityLogPrefix) + "{\n    \"Name\": \"Letters\""));
    EXPECT_TRUE(run->EndSound->isPlaying());
    EXPECT_FALSE(Shown(activity));
    EXPECT_TRUE(Shown(run->RestartRelay.get()));
    EXPECT_TRUE(Shown(launcher->BackButton.get()));
    EXPECT_TRUE(Shown(launcher->QuitButton.get()));

    run->RestartRelay->Button->Press();
    EXPECT_EQ(activity->Begun, 2);
    EXPECT_TRUE(Shown(activity));
    EXPECT_TRUE(SessionEventLog::CurrentRecord);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, SessionEventLog::MissingActivityWarning));
}

TEST_F(Launcher, EscapeLeavesTheSceneAsAContentSceneOfTheHub) {
    OpenActivity();
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    // Outside the hub there is no content scene to close: the scene travel says so.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, AddressablesService::NoContentSceneLog));
}

TEST_F(Launcher, BackShowsTheMenuAtOnceAndTheCameraGlidesBackToItsPoseAtEntry) {
    const engine::Vector3 entryPosition = camera->position();
    const engine::Quaternion entryRotation = camera->rotation();
    // The trigger callback is called directly, so no physics contact is needed.
    zone->OnTriggerEnter(playerCollider);
    EXPECT_TRUE(zone->FocusSound->isPlaying());
    // The glide is over within these 1.1 s, while half a second after the later button press the
    // camera is still on its way.
    Wait(1.1f);
    EXPECT_LT(engine::Vector3::Distance(camera->position(), zone->FocusPosition), 1e-3f);
    OpenActivity();
    ASSERT_TRUE(Shown(launcher->BackButton.get()));

    launcher->BackButton->Press();
    // Checked without a step in between, because the menu must not wait for the glide or the
    // unloading.
    EXPECT_TRUE(launcher->MenuObject->activeSelf());
    EXPECT_TRUE(launcher->MenuObject2->activeSelf());
    EXPECT_FALSE(Shown(launcher->BackButton.get()));
    Wait(0.5f);
    // Halfway, the distance must lie strictly between zero and the full way, which rules out both
    // a jump and a camera that never left.
    const float halfWay = engine::Vector3::Distance(camera->position(), entryPosition);
    EXPECT_GT(halfWay, 0.1f);
    EXPECT_LT(halfWay, engine::Vector3::Distance(zone->FocusPosition, entryPosition));
    Wait(0.6f);
    EXPECT_LT(engine::Vector3::Distance(camera->position(), entryPosition), 1e-3f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped before it is compared with 1.
    EXPECT_GT(std::abs(engine::Quaternion::Dot(camera->rotation(), entryRotation)), 0.9999f);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(ActivityLauncher::SceneName3).isLoaded());
    EXPECT_FALSE(run);
}

TEST_F(Launcher, OnlyThePlayerFocusesTheCameraAndASecondEntrySavesTheFocusedPose) {
    auto* stranger = engine::GameObject::Create("Stranger")->AddComponent<engine::BoxCollider>();
    const engine::Vector3 start = camera->position();
    zone->OnTriggerEnter(stranger);
    Wait(1.1f);
    // Compared exactly, because a stranger must not move the camera at all.
    EXPECT_EQ(camera->position(), start);

    zone->OnTriggerEnter(playerCollider);
    Wait(1.1f);
    // This second entry happens while the camera is already at the focus pose and overwrites the
    // saved one. Returning then leads to the focus position and not to `start`.
    zone->OnTriggerEnter(playerCollider);
    Wait(1.1f);
    zone->ReturnCamera();
    Wait(1.1f);
    EXPECT_LT(engine::Vector3::Distance(camera->position(), zone->FocusPosition), 1e-3f);
    EXPECT_LT(engine::Vector3::Distance(zone->SavedPosition, zone->FocusPosition), 1e-3f);
}

} // namespace
