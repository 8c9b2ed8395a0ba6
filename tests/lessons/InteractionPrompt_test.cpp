// The flight controls: availability from the record's flag and the unlock message, auto-flight
// after a long fall, the altitude limits, the settle frames after a scene change, the hold
// buttons' sound and the first-flight message.
#include "lessons/InteractionPrompt.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/WorldHelper.h"
#include "lessons/PressRelay.h"
#include "lessons/UserDataStore.h"
#include "platform/object/Prefab.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/PointerEventData.h"
#include "tests/core/CoreTest.h"
#include "tests/hub/HubSounds.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lh::test {
namespace {

constexpr float Dt = 0.25f; // binary fractions: the air time reaches the delay exactly

// The player hangs at a height of 50 with no floor in the scene, and its own controller is off, so
// it counts as airborne and keeps the speed and position a test gives it. The saved profile starts
// with the flight flag; tests of the locked state clear it before making the prompt.
class FlightControls : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        GameSignals::ResetSignals();
        auto data = std::make_shared<UserData>();
        // A course has to exist before index 0 can be made the current one.
        data->Courses.emplace_back();
        data->SetCurrent(0);
        data->Profile.Flags = {std::string(InteractionPrompt::FlightUnlockFlag)};
        UserDataStore::Data = data;
        GameSignals::Message->AddListener([this](std::string m) { messages.push_back(m); });

        auto* root = engine::GameObject::Create("HubRoot")->AddComponent<GameManager>();
        auto* playerGo = engine::GameObject::Create("Player");
        playerGo->setLayer(InteractionPrompt::IgnoredLayerB); // never its own ground
        playerGo->AddComponent<engine::CharacterController>();
        player = playerGo->AddComponent<PlayerController>();
        player->setEnabled(false); // the test sets its speed and height
        playerGo->transform()->setPosition({0, 50, 0});
        root->Player = player;
    }
    void TearDown() override {
        // The store is static, so the data must be dropped here or the next test would find this
        // profile.
        UserDataStore::Data.reset();
        CoreTest::TearDown();
    }

    // Builds the prompt with its mode object and three buttons as children, then runs the frame in
    // which it starts. Anything the prompt reads at start, such as the flag, must be set before
    // this call.
    InteractionPrompt* MakePrompt() {
        auto prefab = std::make_shared<engine::Prefab>("Prompt", [](engine::GameObject& go) {
            auto* prompt = go.AddComponent<InteractionPrompt>();
            prompt->Mode = engine::GameObject::Create("Mode", go.transform())->AddComponent<FlightMode>();
            auto button = [&go](const char* name, bool relay) {
                auto* b = engine::GameObject::Create(name, go.transform())->AddComponent<engine::Button>();
                // Up and Down act while held and need separate down and up events; Toggle is a
                // plain click and gets no relay.
                if (relay) b->gameObject()->AddComponent<PressRelay>();
                return b;
            };
            prompt->UpButton = button("Up", true);
            prompt->DownButton = button("Down", true);
            prompt->ToggleButton = button("Toggle", false);
            prompt->ClimbSpeed = 3.f;
            prompt->AutoFlightDelay = 0.5f;
            prompt->GroundProbeLength = 1.f;
        });
        prompt = engine::Instantiate(prefab)->GetComponent<InteractionPrompt>();
        Step(1, Dt); // Start
        // Ends the settle pause early, so the checks run from the next frame on.
        prompt->SettleFrames = 0;
        return prompt;
    }
    bool Flying() const { return prompt->Mode->Active; }
    // Goes through the relay, because a click on the button has no separate start and end. It
    // works for Up and Down only: Toggle has no relay to find.
    static void Press(engine::Button* button) {
        engine::PointerEventData data;
        button->GetComponent<PressRelay>()->OnPointerDown(data);
    }
    static void Release(engine::Button* button) {
        engine::PointerEventData data;
        button->GetComponent<PressRelay>()->OnPointerUp(data);
    }

    PlayerController* player = nullptr;
    InteractionPrompt* prompt = nullptr;
    std::vector<std::string> messages;
};

TEST_F(FlightControls, AFallSwitchesFlightOnOnlyStrictlyAfterTheDelayAtMinusTwoOrFaster) {
    struct Case {
        float speed;
        int frames; // airborne frames of Dt: 2 reach the delay exactly, 3 pass it
        bool flying;
    } cases[] = {{-2.0f, 3, true}, {-1.9f, 3, false}, {-2.0f, 2, false}, {-5.0f, 3, true}};
    MakePrompt();
    // Two frames give 2 * 0.25 = 0.5, equal to the delay and so not enough; three give 0.75 and
    // pass it. At -1.9 the same three frames do nothing, as the fall is slower than 2.
    for (const Case& c : cases) {
        // An earlier case may have left flight on or some air time behind, which would decide the
        // next one.
        prompt->Mode->Active = false;
        prompt->AirTime = 0.f;
        for (int i = 0; i < c.frames; ++i) {
            // Written before each frame, since taking off sets the speed to zero.
            player->Velocity.y = c.speed;
            Step(1, Dt);
        }
        EXPECT_EQ(Flying(), c.flying) << c.speed << " for " << c.frames;
        if (c.flying) {
            EXPECT_EQ(player->Velocity.y, 0.f); // the hover starts level
            EXPECT_EQ(prompt->AirTime, 0.f);
            EXPECT_TRUE(prompt->UpButton->interactable());
            EXPECT_FALSE(prompt->ToggleButton->interactable()); // no switching off in the air
        }
    }
}

TEST_F(FlightControls, WithoutTheFlagTheButtonsStayHiddenAndTheUnlockMessageWorksOnce) {
    UserDataStore::Data->Profile.Flags.clear();
    MakePrompt();
    // Asking for the buttons doesn't override the missing flag: they stay hidden until flight is
    // unlocked.
    prompt->SetButtonsVisible(true);
    for (engine::Button* b : {prompt->UpButton.get(), prompt->DownButton.get(), prompt->ToggleButton.get()})
        EXPECT_FALSE(b->gameObject()->activeSelf()) << b->name();
    EXPECT_FALSE(prompt->Mode->gameObject()->activeSelf());

    GameSignals::Message->Raise("SomethingElse");
    EXPECT_FALSE(prompt->IsAvailable());
    GameSignals::Message->Raise(std::string(InteractionPrompt::FlightUnlockMessage));
    EXPECT_TRUE(prompt->IsAvailable());
    EXPECT_TRUE(prompt->ToggleButton->gameObject()->activeSelf());
    EXPECT_TRUE(prompt->Mode->gameObject()->activeSelf());
    // The listener is gone: a second message adds nothing, even with the flag taken away again.
    UserDataStore::Data->Profile.Flags.clear();
    GameSignals::Message->Raise(std::string(InteractionPrompt::FlightUnlockMessage));
    EXPECT_TRUE(UserDataStore::Data->Profile.Flags.empty());
}

TEST_F(FlightControls, ADestroyedPromptTakesItsHandlersAlong) {
    UserDataStore::Data->Profile.Flags.clear();
    // Counted before the prompt exists, so the fixture's own message listener is included and the
    // differences belong to the prompt alone.
    const size_t listeners = GameSignals::Message->ListenerCount();
    const size_t sceneHandlers = engine::SceneManager::activeSceneChanged().Count();
    MakePrompt();
    EXPECT_EQ(GameSignals::Message->ListenerCount(), listeners + 1);
    engine::Object::DestroyImmediate(prompt->gameObject());
    EXPECT_EQ(GameSignals::Message->ListenerCount(), listeners);
    EXPECT_EQ(engine::SceneManager::activeSceneChanged().Count(), sceneHandlers);
    // The unlock message would add the flag if a handler were still alive, so the empty list shows
    // that none ran on the destroyed prompt.
    GameSignals::Message->Raise(std::string(InteractionPrompt::FlightUnlockMessage));
    EXPECT_TRUE(UserDataStore::Data->Profile.Flags.empty());
}

TEST_F(FlightControls, TheClimbButtonStopsAtTheMaximumHeightAndComesBackBelowIt) {
    auto* world = engine::GameObject::Create("World")->AddComponent<WorldHelper>();
    world->MinHeight = 0.f;
    world->MaxHeight = 50.f;
    MakePrompt();
    // Flight is switched on by hand, so no fall is needed to get there.
    prompt->ToggleMode();
    player->Velocity.y = 3.f;
    Step(1, Dt); // y = 50 = MaxHeight
    EXPECT_FALSE(prompt->UpButton->interactable());
    EXPECT_EQ(player->Velocity.y, 0.f);
    EXPECT_TRUE(prompt->DownButton->interactable());
    // Half a unit below the limit is enough to bring the button back; at exactly 50 it was already
    // locked, so the limit itself counts as reached.
    player->transform()->setPosition({0, 49.5f, 0});
    Step(1, Dt);
    EXPECT_TRUE(prompt->UpButton->interactable());
}

TEST_F(FlightControls, ASceneChangePausesTheChecksForSixtyFrames) {
    MakePrompt();
    // Starts above zero, so the reset by the scene change can be seen.
    prompt->AirTime = 0.1f;
    engine::SceneManager::activeSceneChanged().Raise(engine::Scene{}, engine::Scene{});
    EXPECT_EQ(prompt->AirTime, 0.f);
    // The player is airborne throughout, yet sixty frames add nothing. The sixty-first is the
    // first to count and adds one Dt.
    Step(60, Dt);
    EXPECT_EQ(prompt->AirTime, 0.f);
    Step(1, Dt);
    EXPECT_EQ(prompt->AirTime, Dt);
}

TEST_F(FlightControls, AHeldButtonClimbsAndPlaysItsSoundOnceUntilTheNextPressAfterTheSound) {
    MakeHubSounds({SoundId::FlightHold});
    MakePrompt();
    prompt->ToggleMode();
    Press(prompt->UpButton.get());
    EXPECT_EQ(player->Velocity.y, 3.f);
    Step(4, Dt); // held for a second: twice the sound's length
    Release(prompt->UpButton.get());
    EXPECT_EQ(player->Velocity.y, 0.f);
    Press(prompt->DownButton.get()); // the first sound is over: this one plays
    EXPECT_EQ(player->Velocity.y, -3.f);
    Press(prompt->DownButton.get()); // during it: nothing more
    // Three presses, two sounds: holding doesn't repeat the sound, and the third press falls
    // within the second one.
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"sound 14", "sound 14"}));
}

TEST_F(FlightControls, UsingBothButtonsAfterATakeOffRaisesThePracticedMessageTwoSecondsLater) {
    MakePrompt();
    prompt->ToggleMode();
    // Invokes the click directly, so the button counts as used without a hold or a change of
    // speed.
    prompt->UpButton->onClick.Invoke();
    Step(1, Dt);
    prompt->DownButton->onClick.Invoke();
    // Half a second after the second button the message must still be pending; ten more frames
    // bring the wait to 3 seconds, past the two it takes. The count of 1 also shows that it isn't
    // repeated.
    Step(2, Dt);
    const auto practiced = [this] {
        return std::count(messages.begin(), messages.end(), std::string(InteractionPrompt::FlightPracticedMessage));
    };
    EXPECT_EQ(practiced(), 0);
    Step(10, Dt);
    EXPECT_EQ(practiced(), 1);
}

} // namespace
} // namespace lh::test
