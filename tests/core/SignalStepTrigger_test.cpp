// Signal step triggers on hub UI: the step's start and done messages switch the marker, a press on
// the button or a change of the toggle answers with the done message, the release of a popup's hold,
// and nothing heard after the trigger is gone.
#include "core/ChainStepMarker.h"
#include "core/GameSignals.h"
#include "core/SignalStepTrigger.h"
#include "lessons/PopupPanel.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lh;
using lh::test::EventLog;

// Puts a button, a toggle, a marker and a trigger on one object and logs each message that is
// raised, so a test can compare both what the trigger hears and what it answers.
class StepTriggers : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        // The signals are shared static state, so they are reset before the logging listener is
        // added. The other way round, the reset could take that listener away.
        GameSignals::ResetSignals();
        GameSignals::Message->AddListener([](std::string text) { EventLog::Add(text); });

        auto* go = engine::GameObject::Create("MapButton");
        button = go->AddComponent<engine::Button>();
        toggle = go->AddComponent<engine::Toggle>();
        highlight = go->AddComponent<engine::Image>();
        highlight->setEnabled(false);
        marker = go->AddComponent<ChainStepMarker>();
        marker->Highlight = highlight;
        trigger = go->AddComponent<SignalStepTrigger>();
        // The id and the references are filled in before the step below, because the trigger
        // decides what to listen for when it starts.
        trigger->StepId = "map";
        trigger->Button = button;
        trigger->Toggle = toggle;
        trigger->Marker = marker;
        Step();
    }
    static std::string Start(const std::string& id) { return std::string(SignalStepTrigger::StepStartPrefix) + id; }
    static std::string Done(const std::string& id) { return std::string(SignalStepTrigger::StepDonePrefix) + id; }

    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Image* highlight = nullptr;
    ChainStepMarker* marker = nullptr;
    SignalStepTrigger* trigger = nullptr;
};

TEST_F(StepTriggers, TheMarkerFollowsItsOwnStepsMessagesOnly) {
    struct Case {
        std::string message;
        bool highlighted;
    };
    const Case cases[] = {
        {Start("other"), false}, {Start("map") + "s", false}, // the whole text must match
        {Start("map"), true},    {Done("other"), true},       {Done("map"), false},
    };
    // The rows run in order on one marker and build on each other: "map" lights it in the third
    // row, the done message of another step leaves it lit in the fourth, and only its own puts it
    // out in the fifth.
    for (const Case& c : cases) {
        GameSignals::Message->Raise(c.message);
        EXPECT_EQ(highlight->enabled(), c.highlighted) << c.message;
    }
}

TEST_F(StepTriggers, APressAnswersWithTheDoneMessageAndPutsItsOwnMarkerOut) {
    GameSignals::Message->Raise(Start("map"));
    ASSERT_TRUE(highlight->enabled());
    EventLog::Clear();
    button->Press();
    // The log was cleared after the start message, so the comparison proves that one press gives
    // exactly one answer. The marker hears that same answer through the signal and goes out.
    EXPECT_EQ(EventLog::Joined(), Done("map"));
    EXPECT_FALSE(highlight->enabled());

    // Any change of the toggle answers the same way.
    EventLog::Clear();
    // The toggle is flipped twice, so switching on and switching off are both covered, and two
    // done messages are expected.
    toggle->setIsOn(!toggle->isOn());
    toggle->setIsOn(!toggle->isOn());
    EXPECT_EQ(EventLog::Joined(), Done("map") + " " + Done("map"));
}

TEST_F(StepTriggers, TheReleaseMessageFreesTheShowingPopupsHold) {
    // No popup showing: nothing happens.
    GameSignals::Message->Raise(std::string(SignalStepTrigger::ReleaseHoldMessage));

    auto* popup = engine::GameObject::Create("Popup")->AddComponent<PopupPanel>();
    popup->Hold = true;
    PopupPanel::Current = popup;
    // A text that merely resembles the release message must leave the hold in place.
    GameSignals::Message->Raise("release");
    EXPECT_TRUE(popup->Hold);
    GameSignals::Message->Raise(std::string(SignalStepTrigger::ReleaseHoldMessage));
    EXPECT_FALSE(popup->Hold);
    // Current is static and would otherwise go on pointing at this popup after the test.
    PopupPanel::Current = nullptr;
}

TEST_F(StepTriggers, AGoneTriggerLeavesNoListenerBehind) {
    const size_t before = GameSignals::Message->ListenerCount();
    engine::Object::DestroyImmediate(trigger);
    // Three listeners go: one each for the start, the done and the release message. The fixture's
    // logging listener stays and is part of both counts.
    EXPECT_EQ(GameSignals::Message->ListenerCount(), before - 3);
    EXPECT_EQ(button->onClick.RuntimeListenerCount(), 0u);
    EXPECT_EQ(toggle->onValueChanged.RuntimeListenerCount(), 0u);

    EventLog::Clear();
    button->Press();
    GameSignals::Message->Raise(Start("map"));
    EXPECT_FALSE(highlight->enabled());
    // The start message raised by the test is the only entry, so the press just before it was not
    // answered.
    EXPECT_EQ(EventLog::Joined(), Start("map"));
}

TEST_F(StepTriggers, WithoutAMarkerItListensOnlyForTheRelease) {
    const size_t before = GameSignals::Message->ListenerCount();
    // Without a marker there is nothing to light or put out, so the start and done listeners are
    // left out and the count grows by 1 instead of 3.
    engine::GameObject::Create("Plain")->AddComponent<SignalStepTrigger>()->StepId = "map";
    Step();
    EXPECT_EQ(GameSignals::Message->ListenerCount(), before + 1);
}

} // namespace
