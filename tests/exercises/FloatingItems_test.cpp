// The floating items screens and the letter hunt.
#include "exercises/ExerciseScriptA.h"
#include "exercises/ExerciseScriptB.h"
#include "platform/math/Random.h"
#include "platform/ui/Text.h"
#include "tests/exercises/TapScene.h"

#include <algorithm>
#include <functional>
#include <set>

namespace lh::test {
namespace {

using engine::GameObject;

// Builds a floating screen from a few items, targets and four spawn points. `items` keeps the
// order of creation, so a test can choose a fitting or an unfitting item by its index.
class Floating : public TapTest {
protected:
    // An item named `name`, with a label child (a text, or an image for the picture screen) and an
    // extra image, under the plain field root (local = world).
    FloatItem* Item(const std::string& name, bool pictureLabel) {
        auto* item = Button<FloatItem>(name, {0, 0});
        item->transform()->SetParent(field->transform(), false);
        // Starts far below the spawn points, so an item cannot be taken for one that has already
        // begun to rise.
        item->transform()->setLocalPosition({0, -1500.f, 0});
        GameObject* label = GameObject::CreateUI("Label", item->transform());
        if (pictureLabel) item->Label = label->AddComponent<engine::Image>();
        else item->Label = label->AddComponent<engine::Text>();
        item->Extra = GameObject::CreateUI("Extra", item->transform())->AddComponent<engine::Image>();
        item->PlayVoiceOnClick = false;
        return item;
    }
    AnswerButton* Target(const std::string& name) {
        auto* target = Button<AnswerButton>(name, {0, 400});
        // The clip is named after the target, which lets a test see from the list of played clips
        // that this target was spoken.
        target->VoiceClip = engine::AudioClip::Create("voice-" + name, 0.5f);
        target->PlayVoiceOnClick = false;
        return target;
    }
    // Letters "c", "x", "a", on one target "cat"; ExerciseScriptC: entries cat, dog, pig.
    template <class Screen>
    Screen* Make(const std::vector<std::string>& targets, int itemCount = 3,
                 const std::function<void(Screen&)>& configure = {}) {
        Screen* made = nullptr;
        constexpr bool pictures = std::is_same_v<Screen, ExerciseScriptC>;
        Batch([&] {
            field = GameObject::Create("Field");
            const char* letters[] = {"cx", "xy", "ab", "dd"};
            // Only the first letters count on the plain screen: c, x, a and d. Against "cat" the
            // items 0 and 2 fit and the items 1 and 3 do not.
            for (int i = 0; i < itemCount; ++i) items.push_back(Item(letters[i % 4], pictures));
            made = GameObject::Create("Floating")->AddComponent<Screen>();
            for (const auto& t : targets) made->Targets.emplace_back(Target(t));
            for (auto* i : items) made->Items.emplace_back(i);
            for (int p = 0; p < 4; ++p) {
                GameObject* point = GameObject::Create("Spawn" + std::to_string(p), field->transform());
                // Spreads the four points evenly, at x = -300, -100, 100 and 300.
                point->transform()->setLocalPosition({-300.f + 200.f * p, 0, 0});
                made->SpawnPoints.emplace_back(point->transform());
            }
            made->EffectPrefab = scene.effect;
            // At 10 units a second an item hardly moves during a test, so none escapes unless a
            // test raises the speed.
            made->Speed = 10.f;
            // Only the picture screen has these entries, so the branch has to be dropped at
            // compile time for the others.
            if constexpr (pictures)
                for (const char* name : {"cat", "dog", "pig"})
                    made->PictureEntries.push_back({name, nullptr, nullptr, engine::AudioClip::Create(name, 0.4f)});
            // Runs last, when the targets, items and spawn points are filled in, so the callback
            // may use `items` and override what was set above.
            if (configure) configure(*made);
        });
        Step();
        return made;
    }
    template <class Screen> bool Running(Screen* s) {
        return StepUntil([&] { return s->State == ExerciseScriptA::StateRunning; });
    }
    // Finds an item by the name of its label's object, for screens that choose at random which
    // item shows what. It gives null if no item shows it.
    FloatItem* ItemLabelled(const std::string& label) const {
        for (auto* i : items)
            if (i->Label->gameObject()->name() == label) return i;
        return nullptr;
    }
    GameObject* field = nullptr;
    std::vector<FloatItem*> items;
};

// A mark is due for a fitting item that got away or for a wrong tap, and one item never earns two.
// Each row follows a single item from just below the top to its parking place.
TEST_F(Floating, AnEscapedItemMarksOnlyWhenItFitsAndWasNotAnsweredRight) {
    struct Case {
        bool pictures;
        bool fits;
        bool tapped;
        int marks;
    } cases[] = {
        {false, true, false, 1},  // a fitting item escapes at 1200
        {false, false, false, 0}, // an unfitting one escapes
        {false, true, true, 0},   // answered right, reaches the top while fading: parked, no mark
        {false, false, true, 1},  // a wrong tap marks; its escape does not
        {true, true, false, 1},   // the picture screen's top is 1400
        {true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pictures " << c.pictures << " fits " << c.fits << " tapped " << c.tapped);
        // Every row needs a fresh scene. The reset destroys the items, so the list of pointers to
        // them is emptied before the set-up runs again.
        engine::Runtime::Reset();
        items.clear();
        TapTest::SetUp();
        ExerciseScriptA* screen =
            c.pictures ? static_cast<ExerciseScriptA*>(Make<ExerciseScriptC>({"cat"})) : Make<ExerciseScriptA>({"cat"});
        ASSERT_TRUE(Running(screen));
        // "c" fits "cat" ("cx" shows its first letter); the picture screen's labels are entry names.
        FloatItem* item = c.pictures ? ItemLabelled(c.fits ? "cat" : "dog") : items[c.fits ? 0 : 1];
        ASSERT_NE(item, nullptr);
        // With nothing pending and only the chosen item active, no other item can spawn or escape
        // and add a mark of its own.
        screen->Pending.clear();
        screen->Active.clear();
        screen->Active.emplace_back(item);
        const float top = screen->TopY();
        // From 300 below the top at 1000 units a second, 12 frames leave the item 100 short, and
        // 24 take it 100 past.
        item->transform()->setLocalPosition({0, top - 300.f, 0});
        screen->Speed = 1000.f;
        if (c.tapped) item->Button->Press();
        Step(12); // 0.2 s: 200 units, still below the top
        EXPECT_EQ(screen->Active.size(), 1u);
        Step(12); // past the top, well before the 2.0 s fade ends
        EXPECT_TRUE(screen->Active.empty());
        EXPECT_FLOAT_EQ(item->transform()->localPosition().y, ExerciseScriptA::ParkedY);
        EXPECT_EQ(Marks(), c.marks);
        Step(150);
        EXPECT_EQ(Marks(), c.marks) << "the fade's end marks nothing";
    }
}

// The intervals are set after the screen is made but before it runs, in time for the first wait
// between two items.
TEST_F(Floating, TheFirstItemRisesOnTheFirstRunningFrameAndTheNextOnesOneToTwoSecondsApart) {
    engine::Random::InitState(42);
    auto* screen = Make<ExerciseScriptA>({"cat"});
    screen->MinInterval = 1.f;
    screen->MaxInterval = 2.f;
    ASSERT_TRUE(Running(screen));
    std::vector<float> spawned;
    size_t seen = 0;
    // Three items need at most two waits of 2 s, so the limit of 600 frames, or 10 s, is there
    // just to end the loop if they never come.
    for (int frame = 0; frame < 600 && spawned.size() < 3; ++frame) {
        Step();
        // A larger active list means a spawn. This works because at the low speed no item leaves
        // the list in the meantime.
        if (screen->Active.size() > seen) spawned.push_back(Now());
        seen = screen->Active.size();
    }
    ASSERT_EQ(spawned.size(), 3u);
    for (size_t i = 1; i < spawned.size(); ++i) {
        // A spawn happens on a whole frame, about 0.017 s long, so the gap may be off by that much
        // at either end.
        EXPECT_GE(spawned[i] - spawned[i - 1], 1.f - 0.02f);
        EXPECT_LE(spawned[i] - spawned[i - 1], 2.f + 0.02f);
    }
}

TEST_F(Floating, TheFirstItemSpawnsInTheFrameAfterTheIntro) {
    auto* screen = Make<ExerciseScriptA>({"cat"});
    ASSERT_TRUE(Running(screen));
    // The frame that ends the intro only changes the state. The frame after it moves one of the
    // three items from pending to active, which leaves 2.
    EXPECT_TRUE(screen->Active.empty());
    Step();
    EXPECT_EQ(screen->Active.size(), 1u);
    EXPECT_EQ(screen->Pending.size(), 2u);
}

TEST_F(Floating, APictureScreensFirstRightTapEndsTheTarget) {
    auto* screen = Make<ExerciseScriptC>({"cat"});
    ASSERT_TRUE(Running(screen));
    FloatItem* cat = ItemLabelled("cat");
    ASSERT_NE(cat, nullptr) << "the target's entry is among the chosen";
    std::set<std::string> names;
    for (auto* i : items) names.insert(i->Label->gameObject()->name());
    EXPECT_EQ(names.size(), 3u) << "each item shows another entry";
    // At least two items are up when the right one is tapped, so the tap has others to clear away
    // as well.
    ASSERT_TRUE(StepUntil([&] { return screen->Active.size() >= 2; }, 600));
    // The order of spawning is random. If the cat is still waiting it is moved to the active list
    // by hand, taken out of the first so that it is never in both.
    std::erase_if(screen->Pending, [cat](auto& i) { return i.get() == cat; });
    if (std::none_of(screen->Active.begin(), screen->Active.end(), [cat](auto& i) { return i.get() == cat; }))
        screen->Active.emplace_back(cat);
    cat->Button->Press();
    const float tapped = Now();
    EXPECT_TRUE(screen->Pending.empty());
    for (auto& i : screen->Active) EXPECT_FALSE(i->IsInteractable() && i.get() == cat);
    ASSERT_TRUE(StepUntil([&] { return screen->Active.empty(); }));
    EXPECT_NEAR(Now() - tapped, 2.f, 0.05f);
    EXPECT_EQ(Marks(), 0);
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }, 600));
    // The 2 s fade comes first and another 4.5 s follow, so the completion is due 6.5 s after the
    // tap.
    EXPECT_NEAR(*completedAt - tapped, 2.f + 4.5f, 0.1f);
}

// Item 0 is set as the correct one, which leaves three places for distractors and three other
// words to fill them: dog, pig and hen.
TEST_F(Floating, WordItemsNeverTakeTheTargetsOwnEntryAsADistractor) {
    auto* screen = Make<ExerciseScriptAWords>({"cat", "dog"}, 4, [this](ExerciseScriptAWords& s) {
        s.CorrectItems.emplace_back(items[0]);
        for (const char* word : {"cat", "dog", "pig", "hen"})
            s.WordEntries.push_back({word, engine::AudioClip::Create(std::string("word-") + word, 0.3f)});
    });
    EXPECT_EQ(screen->WordIndex, 1) << "the first target's setup took entry 0";
    // One draw could avoid the target's word by luck, so the assignment is repeated with 20 seeds,
    // each time with the first target's index and entry put back.
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        screen->WordIndex = 0;
        screen->CurrentEntry = screen->WordEntries[0];
        screen->AssignWords();
        EXPECT_EQ(items[0]->gameObject()->name(), "cat");
        EXPECT_EQ(static_cast<engine::Text*>(items[0]->Label.get())->text(), "cat");
        for (size_t i = 1; i < items.size(); ++i) {
            EXPECT_NE(items[i]->gameObject()->name(), "cat") << "seed " << seed;
            // The name and the voice have to come from the same entry, or an item would show one
            // word and speak another.
            EXPECT_EQ(items[i]->VoiceClip->name(), "word-" + items[i]->gameObject()->name()) << "word and voice agree";
        }
    }
    EXPECT_TRUE(screen->IsMatch(items[0]));
    EXPECT_FALSE(screen->IsMatch(items[1]));
}

// --- letter hunt ---

class LetterHunt : public Floating {
protected:
    // Hides the base fixture's Make, as the hunt needs neither spawn points nor a speed: its
    // letters stay where they are, all there from the start.
    ExerciseScriptB* Make(const std::vector<std::string>& letters, const std::vector<std::string>& targets) {
        Batch([&] {
            field = GameObject::Create("Field");
            for (const auto& l : letters) {
                FloatItem* item = Item("Letter-" + l, false);
                // The label's object carries the bare letter, while the item's own name has a
                // prefix in front of it.
                item->Label->gameObject()->setName(l);
                items.push_back(item);
            }
            hunt = GameObject::Create("Hunt")->AddComponent<ExerciseScriptB>();
            for (const auto& t : targets) hunt->Targets.emplace_back(Target(t));
            for (auto* i : items) hunt->Items.emplace_back(i);
            hunt->EffectPrefab = scene.effect;
        });
        Step();
        return hunt;
    }
    // The intro has spoken the target and opened the letters.
    bool Open() const { return !PlaysOf("voice-" + hunt->CurrentTarget->gameObject()->name()).empty(); }
    ExerciseScriptB* hunt = nullptr;
};

TEST_F(LetterHunt, MembershipDecidesAndAWrongTapChangesOnlyItsLook) {
    // "banana": b, a, n and "na" occur; "ab" does not, though both its letters do.
    Make({"b", "a", "n", "na", "ab", "x"}, {"banana"});
    ASSERT_TRUE(StepUntil([&] { return Open(); }));
    // Despite its name, the list holds the letters still to be found. It starts with b, a, n and
    // na, loses one with each right tap and is empty when the target is done.
    EXPECT_EQ(hunt->Found.size(), 4u);

    // The sound may have been played before this point, so only the two plays added by the wrong
    // taps are counted.
    const auto wrongBefore = PlaysOf("wrong").size();
    items[4]->Button->Press(); // "ab"
    items[5]->Button->Press(); // "x"
    EXPECT_EQ(PlaysOf("wrong").size(), wrongBefore + 2);
    EXPECT_EQ(hunt->Found.size(), 4u);
    EXPECT_TRUE(items[4]->IsInteractable() && items[5]->IsInteractable());
    EXPECT_EQ(Marks(), 0) << "a wrong tap marks nothing";

    items[1]->Button->Press(); // "a", once for three
    EXPECT_FALSE(items[1]->IsInteractable()) << "a found letter locks";
    EXPECT_EQ(hunt->Found.size(), 3u);
    // With b and n gone as well, "na" is the last one left, so the target must not count as done
    // before it is tapped.
    for (int i : {0, 2}) items[i]->Button->Press();
    EXPECT_FALSE(completedAt);
    items[3]->Button->Press();
    const float found = Now();
    EXPECT_TRUE(hunt->Found.empty());
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }, 900));
    EXPECT_NEAR(*completedAt - found, 8.f, 0.05f);
}

// Both words contain "o" and neither contains "x", so a single tap finishes the first target.
TEST_F(LetterHunt, TheNextTargetShowsAndItsIntroOpensTheLetters) {
    Make({"o", "x"}, {"dog", "cow"});
    AnswerButton* second = hunt->Targets[1].get();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return Open(); }));
    items[0]->Button->Press();
    EXPECT_FALSE(items[0]->IsInteractable());
    // The letter is locked by now, so a second press must not start the end of the target again.
    // The times below are counted from here.
    items[0]->Button->Press();
    const float found = Now();
    ASSERT_TRUE(StepUntil([&] { return second->gameObject()->activeSelf(); }, 900));
    EXPECT_NEAR(Now() - found, 8.f, 0.05f);
    EXPECT_EQ(hunt->CurrentTarget.get(), second);
    ASSERT_TRUE(StepUntil([&] { return items[0]->IsInteractable(); }, 900));
    // The second target shows after 8 s and its intro takes two further waits of 1.5 s, so the
    // letters open again 11 s after the find.
    EXPECT_NEAR(Now() - found, 8.f + 1.5f + 1.5f, 0.05f);
    // The list is filled anew for "cow", with the same letter that was found for the target
    // before.
    EXPECT_EQ(hunt->Found.size(), 1u);
    EXPECT_FALSE(completedAt);
}

} // namespace
} // namespace lh::test
