// The matching activities: right and wrong drops, the delayed end, the shake guard and the restart.
#include "lessons/MatchDragActivity.h"
#include "lessons/MatchLineActivity.h"
#include "platform/math/Random.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

// Plays drags on the line-matching and card-matching activities with made-up pointer events and
// checks what they report and show. DragOnto sends one event through begin, drag and end; its
// hovered list names the drop target or is empty. ActivityTest stores the answers and finish times
// that the activity's two events deliver. Both fixtures build four pairs of objects, subscribe,
// step once and then call Begin, which the tests rely on for texts and keys. Engine time moves
// just when a test calls Wait, so drops made without a Wait between them share the same moment.
engine::PointerEventData Over(engine::GameObject* hovered) {
    engine::PointerEventData data;
    data.position = {40, 30};
    if (hovered) data.hovered = {engine::Ref<engine::GameObject>(hovered)};
    return data;
}

// Calls the handlers directly, without the event system, so a disabled item still receives them.
// The target is already hovered during OnDrag, which means a drop made this way also goes through
// the hover shake first.
template <class Item> void DragOnto(Item* item, engine::GameObject* target) {
    engine::PointerEventData data = Over(target);
    item->OnBeginDrag(data);
    item->OnDrag(data);
    item->OnEndDrag(data);
}

// Records the activity's events with the time they came.
class ActivityTest : public lh::test::EngineTest {
protected:
    // Call it once per activity and before Begin: a second call would add the handlers again and
    // record each answer twice.
    void Listen(ActivityScreen& activity) {
        activity.Answered.Add([this](bool right) { answers.push_back(right); });
        activity.Finished.Add([this] { finishedAt.push_back(engine::Time::time()); });
    }
    // Turns seconds into steps of 0.1 s, rounded to the nearest step. Adding 0.5 before the cast
    // keeps a product just under a whole number from losing a step: 1.1 gives about 11.5 and so 11
    // steps. A wait under 0.05 s makes no step at all.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 10.f + 0.5f), 0.1f); }

    // One entry per Answered event in order of arrival, so comparing the whole vector also proves
    // that no extra answer came.
    std::vector<bool> answers;
    // The size tells how often Finished came and the value when, in engine time.
    std::vector<float> finishedAt;
};

// Four connectors are dragged to four targets. Begin shuffles both sides, so the tests find
// partners by text and not by index.
class MatchLine : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The seed must be set before Begin. Two independent shuffles of four agree once in 24
        // times on average, so with a free seed the check for a parted pair could fail by chance.
        engine::Random::InitState(7);
        auto* root = engine::GameObject::Create("Lines");
        activity = root->AddComponent<MatchLineActivity>();
        for (int i = 0; i < 4; ++i) {
            auto* c = engine::GameObject::Create("Connector" + std::to_string(i), root->transform())
                          ->AddComponent<MatchConnector>();
            // The connector is its own drag behaviour here, so DragBehaviour->enabled() in the
            // tests reads the enabled flag of the connector itself.
            c->DragBehaviour = c;
            c->Anchor = c->transform();
            c->CanvasGroup = c->gameObject()->AddComponent<engine::CanvasGroup>();
            c->Label = engine::GameObject::Create("Label", c->transform())->AddComponent<engine::TextLabel>();
            c->Line = engine::GameObject::Create("Line", c->transform())->AddComponent<engine::UILineRenderer>();
            activity->Connectors.push_back(c);
            auto* t = engine::GameObject::Create("Target" + std::to_string(i), root->transform())
                          ->AddComponent<MatchTarget>();
            // Spacing the targets 100 apart gives them distinct positions, so a line's end point
            // tells which target it reached: target 2 lies at x = 200.
            t->transform()->setPosition({100.f * i, 0, 0});
            t->Mark = engine::GameObject::Create("Mark", t->transform());
            t->Label = engine::GameObject::Create("Label", t->transform())->AddComponent<engine::TextLabel>();
            // The shake acts on the target's own transform, which is why the shake test can read
            // the scale from there.
            t->ShakeTransform = t->transform();
            activity->Targets.push_back(t);
        }
        activity->WrongMark = engine::GameObject::Create("WrongMark", root->transform())->transform();
        Listen(*activity);
        Step();
        activity->Begin();
    }
    // Counts in creation order. Connector(i) need not belong to Target(i); use ConnectorFor for
    // the partner.
    MatchConnector* Connector(int i) const { return activity->Connectors[i].get(); }
    MatchTarget* Target(int i) const { return activity->Targets[i].get(); }
    // Scans for the connector whose label equals the target's Key, so it works after Begin has
    // filled in both. It returns null when no label fits, and the first one if two were equal. A
    // test that changes a label must fetch its connector beforehand.
    MatchConnector* ConnectorFor(const MatchTarget* target) const {
        for (const auto& c : activity->Connectors)
            if (c->Label->text() == target->Key) return c.get();
        return nullptr;
    }

    MatchLineActivity* activity = nullptr;
};

TEST_F(MatchLine, BeginLabelsConnectorsAndTargetsFromTheSamePairsInTwoShuffles) {
    // SetUp doesn't hide the mark or the lines, so finding them inactive shows that the activity
    // has put them away by itself.
    EXPECT_FALSE(activity->WrongMark->gameObject()->activeSelf());
    bool anyOffset = false;
    for (int i = 0; i < 4; ++i) {
        MatchConnector* match = ConnectorFor(Target(i));
        // Stops the test here, because a missing partner means that the two sides were not filled
        // from the same pairs.
        ASSERT_NE(match, nullptr) << Target(i)->Key;
        anyOffset = anyOffset || match != Connector(i);
        // The second text of a pair is the connector's label and the target's Key; the first text
        // is what the target shows. Looking the pair up by Key therefore gives the expected target
        // label.
        const auto pair = std::find_if(activity->SourcePairs.begin(), activity->SourcePairs.end(),
                                       [&](const TextPair& p) { return p.second == Target(i)->Key; });
        EXPECT_EQ(pair->first, Target(i)->Label->text());
        EXPECT_FALSE(Connector(i)->Line->gameObject()->activeSelf());
    }
    EXPECT_TRUE(anyOffset) << "the second shuffle should part some targets from their connectors";
}

TEST_F(MatchLine, FourRightMatchesAnswerFourTimesAndFinishOnceASecondAfterTheLast) {
    for (int i = 0; i < 4; ++i) {
        MatchConnector* connector = ConnectorFor(Target(i));
        DragOnto(connector, Target(i)->gameObject());
        EXPECT_TRUE(Target(i)->Done);
        EXPECT_TRUE(Target(i)->Mark->activeSelf());
        // A right match switches the connector off, so it can't be dragged again.
        EXPECT_FALSE(connector->DragBehaviour->enabled());
        ASSERT_TRUE(connector->Line->gameObject()->activeSelf());
        // Points[1] is the loose end of the line, which a right drop pins to the target's x and y.
        EXPECT_EQ(connector->Line->Points[1],
                  engine::Vector2(Target(i)->transform()->position().x, Target(i)->transform()->position().y));
        // Spreading the drops over time matters: the first comes at 0 s, the last at 1.5 s. A
        // delay counted from the first answer would end at 1 s and be caught by the empty check
        // below.
        Wait(0.5f);
    }
    EXPECT_EQ(answers, std::vector<bool>(4, true));
    EXPECT_EQ(activity->CorrectCount, 4);
    // The loop waited half a second after the fourth drop, so that drop happened 0.5 s before now.
    const float last = engine::Time::time() - 0.5f;
    EXPECT_TRUE(finishedAt.empty());
    // Brings the time to 1.1 s after the last drop, one step past the expected end.
    Wait(0.6f);
    ASSERT_EQ(finishedAt.size(), 1u);
    // The tolerance is one 0.1 s step plus a little for float error, since the event can come no
    // more finely than the steps.
    EXPECT_NEAR(finishedAt[0] - last, 1.f, 0.11f);
    // Three more seconds would reveal a second Finished, for instance from delays started by
    // earlier answers.
    Wait(3.f);
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(MatchLine, AWrongDropMarksTheTargetForASecondAndLeavesTheConnectorUsable) {
    // This connector belongs to target 1, so dropping it on target 0 is a wrong answer, while the
    // later drop on target 1 is right.
    MatchConnector* wrong = ConnectorFor(Target(1));
    DragOnto(wrong, Target(0)->gameObject());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Target(0)->Done);
    EXPECT_FALSE(wrong->Line->gameObject()->activeSelf());
    engine::Transform* mark = activity->WrongMark.get();
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_EQ(mark->position(), Target(0)->transform()->position());
    // The waits of 0.9 s and then 0.2 s close in on the one-second limit from both sides, at 0.9 s
    // and 1.1 s, clear of rounding at exactly 1 s.
    Wait(0.9f);
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(mark->gameObject()->activeSelf());

    EXPECT_TRUE(wrong->DragBehaviour->enabled());
    // Reuses the same connector to show that a wrong drop costs nothing but the answer.
    DragOnto(wrong, Target(1)->gameObject());
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(MatchLine, TheComparisonIsExact) {
    MatchConnector* connector = ConnectorFor(Target(2));
    std::string upper = Target(2)->Key;
    // Changes the case of the first letter and nothing else. This needs a key that starts with a
    // lower-case letter; otherwise the text would stay equal and the drop would count as right.
    upper[0] = static_cast<char>(std::toupper(upper[0]));
    connector->Label->setText(upper);
    DragOnto(connector, Target(2)->gameObject());
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(MatchLine, ADropOnNothingOrADoneTargetOnlyTakesTheLineAway) {
    MatchConnector* connector = ConnectorFor(Target(0));
    // A null target leaves the hovered list empty, as when the pointer is let go over empty space.
    DragOnto(connector, nullptr);
    EXPECT_FALSE(connector->Line->gameObject()->activeSelf());
    DragOnto(connector, Target(0)->gameObject());
    // Target 0 is done by now, so this wrong connector must not add a false answer. Of the three
    // drops just the middle one is recorded.
    DragOnto(ConnectorFor(Target(1)), Target(0)->gameObject());
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Raycast blocking has to come back even when a drop gives no answer, or the pointer would go
    // through this connector and it couldn't be picked up again.
    EXPECT_TRUE(ConnectorFor(Target(1))->CanvasGroup->blocksRaycasts);
}

TEST_F(MatchLine, HoveringAShakingTargetDoesNotRestartTheShake) {
    engine::PointerEventData data = Over(Target(3)->gameObject());
    // Whichever pair this connector belongs to doesn't matter, because the test never ends the
    // drag and so never gives an answer.
    MatchConnector* connector = Connector(0);
    connector->OnBeginDrag(data);
    // The dragged item must let raycasts through, or it would hide the target beneath the pointer.
    EXPECT_FALSE(connector->CanvasGroup->blocksRaycasts);
    connector->OnDrag(data);
    EXPECT_TRUE(Target(3)->Shaking);
    EXPECT_TRUE(Target(3)->Mark->activeSelf());
    // Taken as a baseline while the first shake runs: a shake added on top of it would raise the
    // number.
    const int shakes = engine::DOTween::TotalActiveTweens();
    Wait(0.5f);
    connector->OnDrag(data);
    connector->OnDrag(data);
    EXPECT_EQ(engine::DOTween::TotalActiveTweens(), shakes);
    // By now 1.6 s have passed since the shake began, and it must have ended, hidden the mark and
    // put the scale back to one.
    Wait(1.1f);
    EXPECT_FALSE(Target(3)->Shaking);
    EXPECT_FALSE(Target(3)->Mark->activeSelf());
    EXPECT_EQ(Target(3)->transform()->localScale(), engine::Vector3::one());
    // The guard lasts as long as the shake does, so hovering after it may start a new one.
    connector->OnDrag(data);
    EXPECT_TRUE(Target(3)->Shaking);
}

TEST_F(MatchLine, LockedConnectorsDoNotDrag) {
    activity->LockAnswers();
    MatchConnector* connector = ConnectorFor(Target(0));
    // DragOnto goes straight to the handlers, so the lock has to hold inside them and not just in
    // the event system.
    DragOnto(connector, Target(0)->gameObject());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(connector->Line->gameObject()->activeSelf());
    // Begin also undoes the lock. The connector may carry another text afterwards, so only its
    // enabled flag is checked.
    activity->Begin();
    EXPECT_TRUE(connector->DragBehaviour->enabled());
}

// Four words are dragged onto four cards that uncover when hit. Here word i and card i are
// partners, so tests pair them by index.
class MatchDrag : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        engine::Random::InitState(11);
        auto* root = engine::GameObject::Create("Cards");
        activity = root->AddComponent<MatchDragActivity>();
        for (int i = 0; i < 4; ++i) {
            auto* w = engine::GameObject::Create("Word" + std::to_string(i), root->transform());
            // Word homes differ from one another, from the cards and from the pointer position
            // (40, 30), so a word left where it was dropped can't pass for one that went home.
            // Word 2 starts at (20, -50).
            w->transform()->setPosition({10.f * i, -50.f, 0});
            auto* word = w->AddComponent<DragWord>();
            word->CanvasGroup = w->AddComponent<engine::CanvasGroup>();
            word->Label = engine::GameObject::Create("Label", w->transform())->AddComponent<engine::TextLabel>();
            word->Highlight = engine::GameObject::Create("Highlight", w->transform());
            activity->Words.push_back(word);
            auto* c = engine::GameObject::Create("Card" + std::to_string(i), root->transform());
            c->transform()->setPosition({100.f * i, 80.f, 0});
            auto* card = c->AddComponent<RevealCard>();
            auto* image = c->AddComponent<engine::Image>();
            // Each card gets its own material, because the reveal amount is stored there; with a
            // shared one, a single right drop would uncover the four cards together.
            image->material = std::make_shared<engine::Material>("UI/Reveal");
            card->Graphic = image;
            card->Label = engine::GameObject::Create("Label", c->transform())->AddComponent<engine::TextLabel>();
            card->ShakeTransform = c->transform();
            activity->Cards.push_back(card);
        }
        activity->WrongMark = engine::GameObject::Create("WrongMark", root->transform())->transform();
        Listen(*activity);
        Step();
        activity->Begin();
    }
    DragWord* Word(int i) const { return activity->Words[i].get(); }
    RevealCard* Card(int i) const { return activity->Cards[i].get(); }
    // Reads the reveal amount from the card's material, 0 being covered and RevealedAmount fully
    // uncovered.
    float Amount(int i) const { return Card(i)->Graphic->material->GetFloat(RevealCard::RevealPropertyName); }

    MatchDragActivity* activity = nullptr;
};

TEST_F(MatchDrag, RightDropsRevealTheirCardsAndARestartCoversThemAndBringsTheWordsBack) {
    const engine::Vector3 start = Word(2)->transform()->position();
    for (int i = 0; i < 4; ++i) {
        // An assert, because the drops below are right answers only if index i pairs word and
        // card.
        ASSERT_EQ(Word(i)->Label->text(), Card(i)->Key);
        DragOnto(Word(i), Card(i)->gameObject());
        EXPECT_TRUE(Card(i)->Done);
        EXPECT_FALSE(Word(i)->gameObject()->activeSelf());
    }
    EXPECT_EQ(answers, std::vector<bool>(4, true));
    // The checks come at 0.3 s, 0.7 s and 1.1 s after the drops: the reveal is under way, then
    // complete, then the activity has finished once.
    Wait(0.3f);
    EXPECT_GT(Amount(0), 0.f);
    EXPECT_LT(Amount(0), RevealCard::RevealedAmount);
    Wait(0.4f);
    EXPECT_FLOAT_EQ(Amount(0), RevealCard::RevealedAmount);
    Wait(0.4f);
    ASSERT_EQ(finishedAt.size(), 1u);

    // No step follows this Begin, so covering the cards and bringing back the words must take
    // effect at once and not by a tween.
    activity->Begin();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Amount(i), 0.f) << i;
        EXPECT_FALSE(Card(i)->Done);
        EXPECT_TRUE(Word(i)->gameObject()->activeSelf());
        EXPECT_FALSE(Word(i)->Highlight->activeSelf());
    }
    // The start was read before the first drag, so this compares with the true home and not with
    // where the word was dropped.
    EXPECT_EQ(Word(2)->transform()->position(), start);
    EXPECT_EQ(activity->CorrectCount, 0);
}

TEST_F(MatchDrag, AWrongDropMarksTheCardAndTheWordGoesBack) {
    DragWord* word = Word(0);
    const engine::Vector3 start = word->transform()->position();
    engine::PointerEventData data = Over(Card(1)->gameObject());
    // The three handlers are called one by one here, so the state in the middle of the drag can be
    // checked.
    word->OnBeginDrag(data);
    EXPECT_TRUE(word->Highlight->activeSelf());
    EXPECT_FALSE(word->CanvasGroup->blocksRaycasts);
    word->OnDrag(data);
    // The shake answers to hovering alone: this card is the wrong one and shakes as well.
    EXPECT_TRUE(Card(1)->Shaking);
    word->OnEndDrag(data);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Card(1)->Done);
    EXPECT_FLOAT_EQ(Amount(1), 0.f);
    EXPECT_TRUE(word->gameObject()->activeSelf());
    EXPECT_FALSE(word->Highlight->activeSelf());
    EXPECT_TRUE(word->CanvasGroup->blocksRaycasts);
    EXPECT_EQ(word->transform()->position(), start);
    EXPECT_TRUE(activity->WrongMark->gameObject()->activeSelf());
    EXPECT_EQ(activity->WrongMark->position(), Card(1)->transform()->position());
    Wait(1.1f);
    EXPECT_FALSE(activity->WrongMark->gameObject()->activeSelf());
    DragOnto(word, Card(0)->gameObject());
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(MatchDrag, ARevealedCardTakesNoFurtherDrop) {
    DragOnto(Word(3), Card(3)->gameObject());
    // The right drop hid the word, so it is switched on by hand. That leaves the card's Done state
    // as the thing that must refuse the second drop.
    Word(3)->gameObject()->SetActive(true);
    DragOnto(Word(3), Card(3)->gameObject());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

} // namespace
