// The hint counter (stored or transient) and the overlay panel.
#include "minigames/tracing/HintCounter.h"

#include "minigames/tracing/OverlayPanel.h"
#include "minigames/tracing/ProgressStore.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using lh::HintCounter;
using lh::ProgressStore;

// Checks a hint counter that keeps its number in the progress store, or only in memory when
// Transient is set, and then an overlay panel shown through an animator flag. MakeCounter steps
// one frame so that the counter's start code runs, which is where the count is read; a stored
// value must therefore be set before calling it. Each use or refill is then checked in the count,
// the text and the store.
class Hints : public lh::test::TracingTest {
protected:
    HintCounter* MakeCounter(int transient = 0) {
        auto* go = GameObject::CreateUI("Hints");
        auto* counter = go->AddComponent<HintCounter>();
        counter->CountText = go->AddComponent<engine::Text>();
        counter->Transient = transient;
        Step();
        return counter;
    }
    static std::string Shown(const HintCounter* counter) { return counter->CountText->text(); }
};

TEST_F(Hints, AFreshInstallHasThreeAndStoresEveryUse) {
    HintCounter* counter = MakeCounter();
    EXPECT_EQ(counter->Count, 3);
    EXPECT_EQ(Shown(counter), "3");
    EXPECT_EQ(ProgressStore::GetHints(), 3);
    // The second 0 is a use with nothing left: the count stays at 0 and does not become -1.
    for (int left : {2, 1, 0, 0}) {
        counter->UseHint();
        EXPECT_EQ(counter->Count, left);
        EXPECT_EQ(Shown(counter), std::to_string(left));
        EXPECT_EQ(ProgressStore::GetHints(), left);
    }
}

TEST_F(Hints, TheStoredCountIsReadAtStart) {
    struct Case {
        int stored;
        int count;
        bool warned;
    };
    // A stored 0 is a real value and stays 0. Both negative values become 3, which is also written
    // back; -1 does so silently, while -7 logs one warning.
    for (const Case& c : {Case{2, 2, false}, Case{0, 0, false}, Case{-1, 3, false}, Case{-7, 3, true}}) {
        log.Clear();
        ProgressStore::SetHints(c.stored);
        HintCounter* counter = MakeCounter();
        EXPECT_EQ(counter->Count, c.count) << c.stored;
        EXPECT_EQ(Shown(counter), std::to_string(c.count)) << c.stored;
        EXPECT_EQ(ProgressStore::GetHints(), c.stored < 0 ? 3 : c.stored) << c.stored;
        EXPECT_EQ(log.Count(engine::LogType::Warning), c.warned ? 1 : 0) << c.stored;
    }
}

TEST_F(Hints, ATransientCounterStartsEmptyAndNeverTouchesTheStore) {
    ProgressStore::SetHints(2);
    // The store holds 2, so a count of 0 shows that the stored value was not read.
    HintCounter* counter = MakeCounter(1);
    EXPECT_EQ(counter->Count, 0);
    EXPECT_EQ(Shown(counter), "0");
    EXPECT_EQ(counter->GetStoredCount(), 0);
    counter->UseHint();
    EXPECT_EQ(counter->Count, 0);
    counter->Refill();
    EXPECT_EQ(Shown(counter), "3");
    counter->UseHint();
    EXPECT_EQ(counter->Count, 2);
    EXPECT_EQ(ProgressStore::GetHints(), 2); // as stored before
}

TEST_F(Hints, RefillStoresThree) {
    // Starting from a stored 0, the 3 found at the end can only come from Refill.
    ProgressStore::SetHints(0);
    HintCounter* counter = MakeCounter();
    counter->Refill();
    EXPECT_EQ(Shown(counter), "3");
    EXPECT_EQ(ProgressStore::GetHints(), 3);
}

class Overlay : public lh::test::TracingTest {};

TEST_F(Overlay, TheFirstPanelRegistersAndStartsHidden) {
    // Both panels deactivate themselves on creation, but only the first becomes the instance.
    auto* first = GameObject::CreateUI("First")->AddComponent<lh::OverlayPanel>();
    auto* second = GameObject::CreateUI("Second")->AddComponent<lh::OverlayPanel>();
    EXPECT_EQ(lh::OverlayPanel::Instance.get(), first);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(Overlay, ShowNeedsAnAnimatorAndHideClearsIt) {
    auto* bare = GameObject::CreateUI("Bare")->AddComponent<lh::OverlayPanel>();
    // Without an Animator, Show leaves the panel inactive.
    bare->Show();
    EXPECT_FALSE(bare->gameObject()->activeSelf());

    auto* go = GameObject::CreateUI("Animated");
    // The animator is added before the panel, which picks it up by itself.
    engine::Animator* animator = lh::test::AnimatorWith(go, {std::string(lh::OverlayPanel::ShowParameter)});
    auto* panel = go->AddComponent<lh::OverlayPanel>();
    EXPECT_EQ(panel->Animator.get(), animator);
    panel->Show();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(animator->GetBool(lh::OverlayPanel::ShowParameter));
    panel->Hide();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(animator->GetBool(lh::OverlayPanel::ShowParameter));
    // Deactivate on a hidden panel changes nothing, and Activate brings the object back without a
    // call to Show.
    panel->Deactivate();
    EXPECT_FALSE(go->activeSelf());
    panel->Activate();
    EXPECT_TRUE(go->activeSelf());
}

} // namespace
