// The settings panel (volumes, switches, quit, restart, the player held), the server action screen
// against the local web service (question, confirm, result, restart; failures that give the
// buttons back), and the travel menu with its destination and hold buttons.
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/SceneSwitcher.h"
#include "core/SceneTransitionHub.h"
#include "core/ServerActionScreen.h"
#include "core/TravelDestinationButton.h"
#include "core/TravelHoldButton.h"
#include "hub/BehaviourSwitch.h"
#include "hub/interactables/SpawnPoint.h"
#include "lessons/ServerActionButton.h"
#include "lessons/TravelMenu.h"
#include "platform/physics/CharacterController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/GraphicRaycaster.h"
#include "tests/core/CoreTest.h"
#include "tests/core/HubMenuFixture.h"
#include "tests/core/LocalServiceFixture.h"
#include "tests/hub/HubSounds.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using namespace std::chrono_literals;

// Runs a small hub, a GameManager root with a player and the menu beneath it, and works the
// settings panel, the server action screen and the travel menu by their buttons. SetUp registers
// the start scene and the service address before anything reads them, builds the objects, wires
// the panels and then steps once for Start. An open panel shows its hold on the player through
// InputLocked. A restart destroys the root and loads the start scene, after which the fixture's
// pointers into the hub are no longer usable. Tests that need a web service point the settings at
// a local one first.
class HubPanels : public CoreTest, public WithLocalService {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A restart loads this scene by name. Without the entry there would be nothing to load,
        // and Restarted() could not see the change.
        engine::SceneRegistry::Register(
            SceneSwitcher::StartSceneName, [](engine::Scene&) { GameObject::Create("StartSceneObject"); }, 0);
        sounds = MakeHubSounds({SoundId::PanelOpenedOrEditOff, SoundId::TravelMenuOpened});
        // Nothing listens on this port, so a request from a test that starts no service fails on
        // the local machine. The address must be in place before MakeSettings reads it.
        UseServiceAt("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/");
        MakeSettings(); // the restart keeps it

        auto* rootGo = GameObject::Create("HubRoot");
        root = rootGo->AddComponent<GameManager>();
        auto* playerGo = GameObject::Create("Player", rootGo->transform());
        playerGo->AddComponent<engine::CharacterController>();
        player = playerGo->AddComponent<PlayerController>();
        // The controller stays off unless a test turns it on; InputLocked can be read either way.
        player->setEnabled(false);
        root->Player = player;
        parts = MakeHubMenu(rootGo->transform());
        root->Menu = parts.menu;
        settings = parts.settings;
        WireSettings();
        BuildServerActionScreen();
        // Taken before the first frame, so keys written by Start or by a slider would show up as a
        // difference.
        prefsBefore = engine::PlayerPrefs::Keys();
        Step(); // Start
    }

    // The controls go under the settings root, which is hidden at this point, so they start once
    // the panel has been opened.
    void WireSettings() {
        auto slider = [this](const char* name) {
            auto* s = GameObject::Create(name, settings->Root->transform())->AddComponent<engine::Slider>();
            s->setMaxValue(10.f);
            s->setWholeNumbers(true);
            // Ten is full volume. It is set without notifying, so wiring the slider does not
            // change a volume.
            s->SetValueWithoutNotify(10.f);
            return s;
        };
        auto toggleLook = [this](const char* name) {
            auto* go = GameObject::Create(name, settings->Root->transform());
            auto* look = go->AddComponent<BehaviourSwitch>();
            // First is the look for sound on and Second the one for volume zero; the slider test
            // depends on this order.
            look->First = GameObject::Create("On", go->transform())->AddComponent<engine::Image>();
            look->Second = GameObject::Create("Off", go->transform())->AddComponent<engine::Image>();
            return look;
        };
        settings->MusicSlider = slider("Music");
        settings->SfxSlider = slider("Sfx");
        settings->MusicSwitch = toggleLook("MusicLook");
        settings->SfxSwitch = toggleLook("SfxLook");
        settings->QuitButton = GameObject::Create("Quit", settings->Root->transform())->AddComponent<engine::Button>();
        settings->RestartButton =
            GameObject::Create("Restart", settings->Root->transform())->AddComponent<engine::Button>();
        actionButton =
            GameObject::Create("ServerActionButton", settings->Root->transform())->AddComponent<engine::Button>();
        actionButton->gameObject()->AddComponent<ServerActionButton>();
    }

    void BuildServerActionScreen() {
        auto* go = GameObject::Create("ServerActionScreen", parts.menu->transform());
        screen = go->AddComponent<ServerActionScreen>();
        screen->Root = GameObject::Create("ActionRoot", go->transform());
        // The screen starts closed by hiding its root, while its component stays on an active
        // object.
        screen->Root->SetActive(false);
        auto button = [this](const char* name) {
            return GameObject::Create(name, screen->Root->transform())->AddComponent<engine::Button>();
        };
        screen->CancelButton = button("Cancel");
        screen->ConfirmButton = button("Confirm");
        screen->DoneButton = button("Done");
        screen->FourthButton = button("Fourth");
        screen->MessageText =
            GameObject::Create("Message", screen->Root->transform())->AddComponent<engine::TextLabel>();
        // The question and the result differ, so the message text alone tells which stage the
        // screen is in.
        screen->QuestionText = "Reset your progress?";
        screen->ResultText = "Done: your progress was reset.";
    }

    // A signed-in learner against the local web service.
    void SignIn() {
        // The service comes first because its address is known only once it runs; the settings are
        // then rebuilt for that address, and the sign-in goes through them. A failed ASSERT in a
        // helper like this leaves the helper, not the test.
        StartService(
            [](server::Service& s) { ASSERT_TRUE(s.AddAccount("ann", "ann-Secret-41", false, {"course-a"})); });
        RenewSettings(service->BaseUrl());
        ASSERT_TRUE(SignInAs("ann", "ann-Secret-41"));
    }

    // Registers a table with a single environment, whose address is `base`. Settings have to be
    // made after this call to pick it up.
    static void UseServiceAt(const std::string& base) {
        auto table = std::make_shared<RecordDatabase>("Environments");
        table->Entries.push_back({"", "", "", 0, "local", base, nullptr});
        engine::Resources::Register(std::string(RecordDatabase::RecordDatabasePath), table);
    }
    // Settings that read the environment table as it now stands.
    void RenewSettings(const std::string& base) {
        UseServiceAt(base);
        // Destroyed at once rather than at the end of the frame, so the old instance is gone
        // before MakeSettings creates the next.
        if (AppSettings::Instance) engine::Object::DestroyImmediate(AppSettings::Instance->gameObject());
        // The client is static and would outlive the settings object it was made for.
        AppSettings::Api.reset();
        MakeSettings();
        AppSettings::WebBaseUrl = base; // the table is read once per process
    }

    // Takes the player's own route: settings, action button, screen. It toggles the settings, so
    // they must be closed beforehand or this would close them. The screen takes their place, so
    // just one of the two is open at the end.
    void OpenScreenFromSettings() {
        parts.menu->TogglePanel(settings);
        ASSERT_TRUE(settings->IsOpen());
        Step(); // the panel's buttons start once shown
        actionButton->Press();
        ASSERT_TRUE(screen->IsOpen());
        ASSERT_FALSE(settings->IsOpen());
    }

    // Reads the button's own flag and not its parents', so a button can count as shown while the
    // screen around it is closed.
    bool Shown(const engine::Ref<engine::Button>& b) const { return b->gameObject()->activeSelf(); }
    // True when all four buttons are in the asked state. With a mix, both AllInteractable(true)
    // and AllInteractable(false) give false, so one is not the opposite of the other.
    bool AllInteractable(bool on) const {
        for (auto* b : {screen->CancelButton.get(), screen->ConfirmButton.get(), screen->DoneButton.get(),
                        screen->FourthButton.get()})
            if (b->interactable() != on) return false;
        return true;
    }
    // Steps a frame before looking, as the restart completes with the next one; a test that
    // expects no restart therefore also moves on a frame. Both signs are needed: the hub root is
    // gone and the start scene is active.
    bool Restarted() {
        Step();
        return !GameManager::Instance && engine::SceneManager::GetActiveScene().name() == SceneSwitcher::StartSceneName;
    }

    AudioManager* sounds = nullptr;
    GameManager* root = nullptr;
    PlayerController* player = nullptr;
    HubMenuParts parts;
    SettingsPanel* settings = nullptr;
    ServerActionScreen* screen = nullptr;
    engine::Button* actionButton = nullptr;
    // The keys present before Start, compared later to show that volumes are not saved.
    std::vector<std::string> prefsBefore;
};

// ---- Settings --------------------------------------------------------------------------------

TEST_F(HubPanels, SlidersSetTheVolumesInTenthsAndSwitchTheirLookAtZero) {
    // Each slider goes to zero and then up, so the look has to switch both ways. A value of 7 out
    // of 10 gives volume 0.7.
    struct Case {
        engine::Slider* slider;
        float value, volume;
        BehaviourSwitch* look;
        bool first;
    } cases[] = {{settings->MusicSlider.get(), 0.f, 0.f, settings->MusicSwitch.get(), false},
                 {settings->MusicSlider.get(), 7.f, 0.7f, settings->MusicSwitch.get(), true},
                 {settings->SfxSlider.get(), 0.f, 0.f, settings->SfxSwitch.get(), false},
                 {settings->SfxSlider.get(), 3.f, 0.3f, settings->SfxSwitch.get(), true}};
    for (const Case& c : cases) {
        // Unlike the call used in wiring, this one notifies, and that is what carries the value to
        // the volume and the look.
        c.slider->setValue(c.value);
        const float volume = c.slider == settings->MusicSlider.get() ? sounds->MusicVolume() : sounds->SfxVolume();
        EXPECT_FLOAT_EQ(volume, c.volume) << c.slider->name() << " " << c.value;
        EXPECT_EQ(c.look->First->enabled(), c.first) << c.slider->name() << " " << c.value;
        EXPECT_EQ(c.look->Second->enabled(), !c.first) << c.slider->name() << " " << c.value;
    }
    // Not kept: the preferences hold what they held before.
    EXPECT_EQ(engine::PlayerPrefs::Keys(), prefsBefore);
}

TEST_F(HubPanels, TheOpenSettingsPanelHoldsThePlayerAndItsButtonsQuitOrRestart) {
    parts.menu->TogglePanel(settings);
    EXPECT_TRUE(settings->Root->activeSelf());
    EXPECT_TRUE(player->InputLocked);
    // One sound for opening, with nothing else played since setup.
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"sound 34"});
    parts.menu->TogglePanel(settings);
    EXPECT_FALSE(player->InputLocked);

    // The panel is closed again here, so the click events are invoked directly. Quitting just
    // records a request, which lets the test carry on to the restart.
    settings->QuitButton->onClick.Invoke();
    EXPECT_TRUE(engine::Application::QuitRequested());
    settings->RestartButton->onClick.Invoke();
    // The resume value is written during the click, before the frame in which the scene changes,
    // so the next start can read it.
    EXPECT_EQ(engine::PlayerPrefs::GetString(SceneSwitcher::ResumePrefKey), SceneSwitcher::ResumeValue);
    EXPECT_TRUE(Restarted());
}

// ---- Server action ---------------------------------------------------------------------------

TEST_F(HubPanels, ConfirmingSendsTheDeleteShowsTheResultAndClosingRestarts) {
    SignIn();
    OpenScreenFromSettings();
    EXPECT_TRUE(player->InputLocked);
    EXPECT_EQ(screen->MessageText->text(), screen->QuestionText);
    EXPECT_TRUE(Shown(screen->ConfirmButton) && Shown(screen->CancelButton));
    EXPECT_FALSE(Shown(screen->DoneButton));

    screen->ConfirmButton->Press();
    // All four are locked within the press itself, so a second press cannot send the request again
    // while the first is under way.
    EXPECT_TRUE(AllInteractable(false));
    // The reply comes over a real local connection, so frames are stepped until the Done button
    // appears instead of a fixed number.
    ASSERT_TRUE(StepWhileWaiting([&] { return Shown(screen->DoneButton); }));
    EXPECT_TRUE(AllInteractable(true));
    EXPECT_EQ(screen->MessageText->text(), screen->ResultText);
    EXPECT_FALSE(Shown(screen->ConfirmButton) || Shown(screen->CancelButton));
    // This flag separates the two ways out: once it is down, closing restarts; while it is up,
    // closing goes back to the settings.
    EXPECT_FALSE(screen->AwaitingConfirm);
    // The address is logged with its end masked by "***". The next check searches the whole log,
    // so the account key must not appear in other lines either.
    EXPECT_TRUE(log.Contains(std::string(WebApiClient::DeleteStartLogPrefix) +
                             WebApiClient::BuildUrl(ServicePaths::ServerActionPath) + "***"));
    EXPECT_EQ(log.All().find(*AppSettings::AccountKey()), std::string::npos);
    EXPECT_TRUE(log.Contains(ServerActionScreen::ServerActionResponseLog));

    screen->DoneButton->Press();
    // The player is released by the press itself, before the restart that follows in the next
    // frame.
    EXPECT_FALSE(player->InputLocked);
    EXPECT_TRUE(Restarted());
}

TEST_F(HubPanels, ClosingBeforeConfirmingReturnsToTheSettings) {
    OpenScreenFromSettings();
    // No service runs in this test: leaving before confirming sends nothing and needs no reply.
    screen->CancelButton->Press();
    EXPECT_FALSE(screen->IsOpen());
    EXPECT_TRUE(settings->IsOpen());
    EXPECT_TRUE(player->InputLocked); // the settings hold the player now
    EXPECT_FALSE(Restarted());
}

TEST_F(HubPanels, AFailedActionGivesTheButtonsBackShowsWhyAndClosingDoesNotRestart) {
    // The first pass has no server to connect to, the second gets an answer with status 500; both
    // must end in the same state.
    for (bool serviceDown : {true, false}) {
        SCOPED_TRACE(serviceDown ? "service down" : "500");
        TestHttpServer srv;
        srv.OnPrefix("DELETE", "/", Reply(500, "boom"));
        const std::string base =
            serviceDown ? "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/" : srv.Url("/");
        RenewSettings(base);
        // Gives the client an account key without a sign-in, as neither pass has a service that
        // could grant one.
        AppSettings::SetAccountKey("key-1");

        OpenScreenFromSettings();
        screen->ConfirmButton->Press();
        // The press locked the buttons, so all four being usable again marks the end of the
        // request.
        ASSERT_TRUE(StepWhileWaiting([&] { return AllInteractable(true); }));
        EXPECT_EQ(screen->MessageText->text(), ServerActionScreen::ServerActionFailedText);
        EXPECT_TRUE(Shown(screen->ConfirmButton)); // may be tried again
        EXPECT_FALSE(Shown(screen->DoneButton));
        // Still waiting for a confirmation, which is why Cancel below returns to the settings and
        // does not restart.
        EXPECT_TRUE(screen->AwaitingConfirm);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, ServerActionScreen::ServerActionFailedLog));
        screen->CancelButton->Press();
        EXPECT_TRUE(settings->IsOpen());
        EXPECT_FALSE(Restarted());
        // Cancel left the settings open. The next pass begins by toggling them, which would close
        // them if they were not hidden here.
        parts.menu->HideAllPanels();
    }
}

// ---- Travel menu -----------------------------------------------------------------------------

class TravelMenuTest : public HubPanels {
protected:
    void SetUp() override {
        HubPanels::SetUp();
        engine::SceneRegistry::Register(
            "HubIsland",
            [](engine::Scene&) {
                // Built when the scene loads. The point belongs to scene 1 and is linked to scene
                // 0, and a player travelling there must end up at its position, (4, 0, 4).
                auto* point = GameObject::Create("Door")->AddComponent<SpawnPoint>();
                point->HomeScene = 1;
                point->LinkedScene = 0;
                point->SpawnPosition = {4, 0, 4};
            },
            1);
        menu = parts.travel;
        raycaster = menu->gameObject()->AddComponent<engine::GraphicRaycaster>();
    }
    TravelMenu* menu = nullptr;
    engine::GraphicRaycaster* raycaster = nullptr;
};

TEST_F(TravelMenuTest, ADestinationKeepsTheAvatarHeldUntilTheNewSceneHasPlacedIt) {
    auto* go = GameObject::Create("Destination", menu->transform());
    auto* destination = go->AddComponent<TravelDestinationButton>();
    destination->Destination = 1;
    destination->Panel = GameObject::Create("DestinationPanel", go->transform());
    destination->Button = go->AddComponent<engine::Button>();
    player->setEnabled(true);
    // Start hides the destination's own panel, so it has to run before the check below.
    Step();
    EXPECT_FALSE(destination->Panel->activeSelf());

    std::vector<bool> visibility;
    menu->VisibilityChanged.Add([&](bool v) { visibility.push_back(v); });
    menu->Open();
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_TRUE(player->InputLocked);
    // Opening the menu does not open this panel; it is shown separately before its button is
    // pressed.
    destination->Show();
    destination->Button->Press();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_FALSE(destination->Panel->activeSelf());
    // Loading and placing: the avatar stays held all the while.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "HubIsland"; }, 100));
    // The menu closed with the press, yet the hold remains: closing for a trip must not free the
    // player while the old scene is being replaced.
    EXPECT_TRUE(player->InputLocked);
    ASSERT_TRUE(StepUntil([&] { return !player->InputLocked; }, 100));
    // The hold ends after loading is over and the avatar stands at the spawn point; released
    // earlier, the player could move before being placed.
    EXPECT_FALSE(SceneTransitionHub::IsLoading);
    EXPECT_EQ(player->transform()->position(), (engine::Vector3{4, 0, 4}));
    // One opening and one closing: letting the player go at the end does not report the menu as
    // closed again.
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
}

TEST_F(TravelMenuTest, AnUnknownSceneClosesTheMenuAtOnce) {
    menu->Open();
    // No scene has index 99, so no arrival will come to release the player. The call has to do it
    // itself, and no frame is stepped before the check.
    menu->TravelTo(99, 0);
    EXPECT_FALSE(player->InputLocked);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, SceneTransitionHub::UnknownSceneLog));
}

TEST_F(TravelMenuTest, TheHoldButtonFillsWhenArmedEmptiesOnGoWithTheMenuDeafThenTravels) {
    auto* go = GameObject::Create("Hold", menu->transform());
    auto* toggle = go->AddComponent<engine::Toggle>();
    // Set off without notifying, so that switching it on later is a real change and arms the
    // button.
    toggle->SetIsOnWithoutNotify(false);
    auto* hold = go->AddComponent<TravelHoldButton>();
    hold->SceneIndex = 1;
    hold->FillImage = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
    auto* goObject = GameObject::Create("Go", go->transform());
    auto* buttonImage = goObject->AddComponent<engine::Image>();
    hold->GoButton = goObject->AddComponent<engine::Button>();
    hold->Indicator = GameObject::Create("Indicator", go->transform())->transform();
    Step();
    EXPECT_FALSE(hold->Indicator->gameObject()->activeSelf());
    EXPECT_FALSE(hold->GoButton->enabled());
    menu->Open();

    constexpr float dt = 0.05f;
    Step(1, dt); // the frame time the first fill step reads
    // Seconds of frames until `done` holds (the first fill step runs with the call itself).
    auto secondsUntil = [&](const std::function<bool()>& done) {
        // Counting starts at 1 for the step made by the call itself. The limit of 100 frames, 5 s
        // here, ends the wait if the fill never arrives.
        int frames = 1;
        while (!done() && frames < 100) {
            Step(1, dt);
            ++frames;
        }
        return frames * dt;
    };
    toggle->setIsOn(true);
    EXPECT_TRUE(hold->Indicator->gameObject()->activeSelf());
    EXPECT_TRUE(hold->GoButton->enabled() && buttonImage->enabled() && hold->FillImage->enabled());
    // At 0.05 s a frame, 0.2 s is four frames; the tolerance of 1.5 frames allows for one more or
    // less.
    EXPECT_NEAR(secondsUntil([&] { return hold->FillImage->fillAmount() == 1.f; }), 0.2f, 1.5f * dt);
    EXPECT_EQ(buttonImage->fillAmount(), 0.f); // the button image only after the fill image
    // Counted from the moment the first image is full: 0.5 s is ten frames, so arming takes about
    // 0.7 s in all.
    EXPECT_NEAR(secondsUntil([&] { return buttonImage->fillAmount() == 1.f; }), 0.5f, 1.5f * dt);

    hold->GoButton->Press();
    EXPECT_FALSE(raycaster->enabled()); // the menu takes no other click meanwhile
    // Emptying keeps the order of filling: the fill image goes first while the button image stays
    // at 1, then the button image follows.
    EXPECT_NEAR(secondsUntil([&] { return hold->FillImage->fillAmount() == 0.f; }), 0.2f, 1.5f * dt);
    EXPECT_EQ(buttonImage->fillAmount(), 1.f);
    EXPECT_FALSE(raycaster->enabled());
    EXPECT_NEAR(secondsUntil([&] { return buttonImage->fillAmount() == 0.f; }), 0.5f, 1.5f * dt);
    EXPECT_FALSE(SceneTransitionHub::IsLoading);
    EXPECT_FALSE(raycaster->enabled());
    // The trip begins in the frame after both are empty. In that same frame the menu takes clicks
    // again and the toggle and indicator go back to rest.
    Step(1, dt); // both empty: the trip starts
    EXPECT_TRUE(SceneTransitionHub::IsLoading);
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(hold->Indicator->gameObject()->activeSelf());
}

TEST_F(TravelMenuTest, OpeningOrClosingTheMenuDisarmsTheHoldButtonButLeavesItsToggle) {
    auto* go = GameObject::Create("Hold", menu->transform());
    auto* toggle = go->AddComponent<engine::Toggle>();
    auto* hold = go->AddComponent<TravelHoldButton>();
    hold->FillImage = GameObject::Create("Fill", go->transform())->AddComponent<engine::Image>();
    auto* goObject = GameObject::Create("Go", go->transform());
    goObject->AddComponent<engine::Image>();
    hold->GoButton = goObject->AddComponent<engine::Button>();
    hold->Indicator = GameObject::Create("Indicator", go->transform())->transform();
    Step();
    toggle->setIsOn(false);
    // Off and then on gives a change whatever state the toggle began in, so the button is armed
    // for certain.
    toggle->setIsOn(true);
    // Twenty frames let the filling get under way, so there is something to be reset.
    Step(20);
    // The button is not armed again between the passes, so the second one checks that closing
    // leaves it at rest.
    for (bool open : {true, false}) {
        open ? menu->Open() : menu->Close();
        EXPECT_FALSE(hold->Indicator->gameObject()->activeSelf());
        // The test does not assign ButtonImage; the component finds it for itself, so it can be
        // read once Start has run.
        EXPECT_FALSE(hold->GoButton->enabled() || hold->ButtonImage->enabled() || hold->FillImage->enabled());
        EXPECT_EQ(hold->FillImage->fillAmount(), 0.f);
        EXPECT_EQ(hold->ButtonImage->fillAmount(), 0.f);
        // Disarming resets the images and the indicator but must not touch the toggle, which stays
        // on through both passes.
        EXPECT_TRUE(toggle->isOn());
    }
}

} // namespace
} // namespace lh::test
