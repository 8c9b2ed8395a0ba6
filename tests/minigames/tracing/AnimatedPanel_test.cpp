// The menu panels' triggers and the back action: Escape closes every open panel with the click
// sound, a menu panel resumes the puzzle once, and nothing open raises the back event.
#include "minigames/tracing/AnimatedPanel.h"

#include "minigames/tracing/LevelTimer.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevice.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using lh::AnimatedPanel;
using lh::BackKeyHandler;

// Drives panels through Show, Hide and the back action and reads the result from their animator
// triggers, the audio play log and the pause state of the puzzle. The back action goes from the
// handler to the open panels, and from a menu or restart panel on to the controller, which turns
// input and the timer on again. The panels reach the audio and the controller without being handed
// them by the tests, so the fixture has to set both up before any panel is used.
class Panels : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        auto* audioObject = GameObject::Create("PuzzleAudio");
        // Kept inactive until the sources and the clip are in place, so the audio component does
        // not wake half set up.
        audioObject->SetActive(false);
        for (int i = 0; i < 2; ++i) audioObject->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        audio = audioObject->AddComponent<lh::PathGameAudio>();
        audio->Clip2 = engine::AudioClip::Create("Click", 0.1f);
        audioObject->SetActive(true);
        // The controller stays inactive: only its pause switch is exercised here.
        auto* controllerObject = GameObject::Create("Puzzle");
        controllerObject->SetActive(false);
        controller = controllerObject->AddComponent<lh::PathGameController>();
        // Assigned by hand, as the controller's object is never activated in these tests.
        lh::PathGameController::Instance = controller;
        timer = GameObject::Create("Clock")->AddComponent<lh::LevelTimer>();
        handler = GameObject::Create("Back")->AddComponent<BackKeyHandler>();
        handler->nothingOpen.AddListener([this] { ++nothingOpenCount; });
        // Done last, so that only plays caused by the test itself are counted.
        engine::AudioSource::ClearPlayLog();
    }
    // The animator goes on before the panel, and its controller declares both triggers. The tests
    // read panel->animator without ever assigning it, so the panel has to find the one on its own
    // object.
    static AnimatedPanel* MakePanel(std::string_view name) {
        auto* go = GameObject::Create(std::string(name));
        lh::test::AnimatorWith(go, {std::string(AnimatedPanel::OpenTrigger), std::string(AnimatedPanel::CloseTrigger)});
        return go->AddComponent<AnimatedPanel>();
    }
    // Matches by clip name, the one given to Clip2 in SetUp, so any other sound is ignored.
    int Clicks() const {
        int n = 0;
        for (const engine::AudioPlayRecord& r : engine::AudioSource::PlayLog()) n += r.clip == "Click" ? 1 : 0;
        return n;
    }

    lh::PathGameAudio* audio = nullptr;
    lh::PathGameController* controller = nullptr;
    lh::LevelTimer* timer = nullptr;
    BackKeyHandler* handler = nullptr;
    int nothingOpenCount = 0;
};

// The two triggers exclude each other: Show sets one and clears the other, Hide does the reverse.
// Hide leaves the object active, so the closing animation can still play, and its false argument
// keeps it silent.
TEST_F(Panels, ShowAndHideSetTheTriggersAndKeepTheObjectActive) {
    AnimatedPanel* panel = MakePanel("Other");
    panel->gameObject()->SetActive(false);
    panel->Show();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->open);
    EXPECT_TRUE(panel->animator->GetBool(AnimatedPanel::OpenTrigger));
    EXPECT_FALSE(panel->animator->GetBool(AnimatedPanel::CloseTrigger));

    panel->Hide(false);
    EXPECT_FALSE(panel->open);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->animator->GetBool(AnimatedPanel::OpenTrigger));
    EXPECT_TRUE(panel->animator->GetBool(AnimatedPanel::CloseTrigger));
    EXPECT_EQ(Clicks(), 0);

    // Show on an open panel sets the open trigger again.
    panel->Show();
    // Stands in for an animator that has already used up the trigger; without it the next check
    // would pass on the earlier Show.
    panel->animator->ResetTrigger(AnimatedPanel::OpenTrigger);
    panel->Show();
    EXPECT_TRUE(panel->animator->GetBool(AnimatedPanel::OpenTrigger));
    EXPECT_FALSE(panel->animator->GetBool(AnimatedPanel::CloseTrigger));

    // Deactivate on an open panel leaves the open flag as it was.
    panel->Deactivate();
    EXPECT_TRUE(panel->open);
}

// Runs the whole path from the key to the resumed puzzle, with frames stepped so that the handler
// reads the key itself.
TEST_F(Panels, EscapeClosesTheMenuWithTheSoundAndResumes) {
    AnimatedPanel* menu = MakePanel(AnimatedPanel::MenuPanelName);
    controller->Pause();
    menu->Show();
    Step();
    // Confirms the pause took effect; otherwise the resume check below would prove nothing.
    ASSERT_FALSE(controller->inputEnabled);
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(menu->open);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(controller->inputEnabled);
    EXPECT_FALSE(timer->paused);
    EXPECT_EQ(nothingOpenCount, 0);
}

// The restart panel counts as a menu panel and resumes the puzzle, while the plain panel just
// closes. Two clicks mean one for each panel that was open and none for the closed one.
TEST_F(Panels, TwoOpenPanelsCloseAndTheMenuResumesOnce) {
    AnimatedPanel* restart = MakePanel(AnimatedPanel::RestartPanelName);
    AnimatedPanel* other = MakePanel("Other");
    AnimatedPanel* closed = MakePanel("Closed");
    restart->Show();
    other->Show();
    controller->Pause();
    // Called directly, so no key press or frame is needed.
    handler->Back();
    EXPECT_TRUE(controller->inputEnabled);
    EXPECT_FALSE(timer->paused);
    EXPECT_FALSE(restart->open);
    EXPECT_FALSE(other->open);
    EXPECT_FALSE(closed->open);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(nothingOpenCount, 0);
}

// A menu panel exists but was never shown, so Escape finds nothing to close. Two frames after one
// tap still give a single event.
TEST_F(Panels, NothingOpenRaisesTheEventOnce) {
    MakePanel(AnimatedPanel::MenuPanelName);
    controller->Pause();
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_EQ(nothingOpenCount, 1);
    EXPECT_FALSE(controller->inputEnabled); // a closed menu resumes nothing
    // The static call reports by its return value that nothing was closed and does not raise the
    // event; that is left to the handler, so the count stays at 1.
    EXPECT_FALSE(BackKeyHandler::CloseOpenPanels());
    EXPECT_EQ(nothingOpenCount, 1);
}

// The controller object still exists but can no longer be reached through Instance. The panel has
// to close without it, and the result is true because something was closed.
TEST_F(Panels, WithoutAControllerAMenuPanelOnlyHides) {
    lh::PathGameController::Instance = nullptr;
    AnimatedPanel* menu = MakePanel(AnimatedPanel::MenuPanelName);
    menu->Show();
    EXPECT_TRUE(BackKeyHandler::CloseOpenPanels());
    EXPECT_FALSE(menu->open);
}

} // namespace
