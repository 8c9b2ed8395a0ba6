// Variant selectors: the choice shown and saved under the target's name, the two signals in order,
// a cleared choice, the entry made when missing, a saved name that matches nothing, the edit mode
// and the hover highlight.
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "hub/interactables/VariantSelector.h"
#include "lessons/TargetAsset.h"
#include "lessons/UserDataStore.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;
using lh::test::EventLog;

// Starts selectors against a fresh user data store and follows a choice from the saved entry to
// the visible variant and back. Tests put a saved choice into Entries before the first Step,
// because the selector reads it when it starts. Both signals go to EventLog, so their order is
// checked along with their content.
class Variants : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        GameSignals::ResetSignals();
        UserDataStore::Data = std::make_shared<UserData>();
        GameSignals::DataChanged->AddListener([] { EventLog::Add("data changed"); });
        GameSignals::Message->AddListener([](std::string m) { EventLog::Add("message " + m); });
    }
    // The store is static; dropping the data here keeps one test's choices from the next.
    void TearDown() override {
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }

    // A sofa with variants A and B, both shown as placed; not started yet.
    VariantSelector* Sofa(const char* name = "Sofa") {
        auto* go = engine::GameObject::Create(name);
        auto* selector = go->AddComponent<VariantSelector>();
        // The target's name differs from the object's, so the key found in the saved entries shows
        // which of the two is used. Two sofas made in one test have targets of the same name and
        // thus the same key.
        selector->Target = std::make_shared<TargetAsset>("SofaTarget");
        for (const char* variant : {"A", "B"})
            selector->Variants.emplace_back(engine::GameObject::Create(variant, go->transform()));
        selector->Chooser = engine::GameObject::Create("Chooser", go->transform());
        selector->Collider = go->AddComponent<engine::BoxCollider>();
        selector->HighlightParticles = go->AddComponent<engine::ParticleSystem>();
        return selector;
    }
    static engine::GameObject* Variant(VariantSelector* s, int i) { return s->Variants[static_cast<size_t>(i)].get(); }
    // Gives the live list inside the store, not a copy: what a test pushes here is what the
    // selector finds, and what the selector saves is seen through it. The data must exist.
    static std::vector<ProfileItem>& Entries() { return UserDataStore::Data->Profile.Choices.Variants; }
};

TEST_F(Variants, StartMakesTheMissingEntryAndShowsNothingSaved) {
    VariantSelector* sofa = Sofa();
    Step();
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].Key, "SofaTarget");
    // The entry is made with the blank marker as its value, so "nothing chosen" is saved as such
    // and not as a missing entry.
    EXPECT_EQ(Entries()[0].Value, VariantSelector::BlankValue);
    EXPECT_EQ(sofa->Current.get(), nullptr);
    // At rest, outside the edit mode, the chooser is hidden and the collider off, whatever state
    // they were placed in.
    EXPECT_FALSE(sofa->Chooser->activeSelf());
    EXPECT_FALSE(sofa->Collider->enabled());
    EXPECT_EQ(sofa->HighlightParticles->main.maxParticles, VariantSelector::RestParticles);
    // Starting raises both signals even when nothing was chosen; the message then ends right after
    // the prefix.
    EXPECT_EQ(EventLog::Joined(", "), "data changed, message " + std::string(VariantSelector::ChangedPrefix));
}

TEST_F(Variants, PickingBAfterAHidesAShowsBAndSavesB) {
    Entries().push_back({"SofaTarget", "A"});
    VariantSelector* sofa = Sofa();
    Step();
    // The saved "A" is matched with the name of a variant's object, and that object becomes the
    // current one.
    EXPECT_EQ(sofa->Current.get(), Variant(sofa, 0));
    // The start has already logged its own pair of signals; clearing them leaves only those of the
    // pick below.
    EventLog::Clear();

    sofa->SelectVariant(Variant(sofa, 1));
    EXPECT_FALSE(Variant(sofa, 0)->activeSelf());
    EXPECT_TRUE(Variant(sofa, 1)->activeSelf());
    // The existing entry is overwritten, so the saved choice changes from "A" to "B" under the
    // same key.
    EXPECT_EQ(Entries()[0].Value, "B");
    EXPECT_EQ(EventLog::Joined(", "), "data changed, message " + std::string(VariantSelector::ChangedPrefix) + "B");
}

TEST_F(Variants, PickingNothingHidesTheCurrentAndBlanksTheValue) {
    Entries().push_back({"SofaTarget", "B"});
    VariantSelector* sofa = Sofa();
    Step();
    EventLog::Clear();
    // Null is a valid choice and means none: the shown variant is hidden and no other takes its
    // place.
    sofa->SelectVariant(nullptr);
    EXPECT_FALSE(Variant(sofa, 1)->activeSelf());
    EXPECT_EQ(sofa->Current.get(), nullptr);
    // The entry stays in the list and only its value goes blank.
    EXPECT_EQ(Entries()[0].Value, VariantSelector::BlankValue);
    EXPECT_EQ(EventLog::Joined(", "), "data changed, message " + std::string(VariantSelector::ChangedPrefix));
}

TEST_F(Variants, ASavedNameOfNoVariantShowsNone) {
    Entries().push_back({"SofaTarget", "Gone"});
    VariantSelector* sofa = Sofa();
    Step();
    EXPECT_EQ(sofa->Current.get(), nullptr);
    // The key still matches although the value names no variant, so no second entry is made for
    // the same target.
    EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(Variants, EditModeReachesOnlyEnabledSelectors) {
    VariantSelector* on = Sofa("On");
    VariantSelector* off = Sofa("Off");
    Step();
    // Disabled only after the first frame, so both selectors have started and both are at rest
    // when the edit mode changes.
    off->setEnabled(false);
    // The signal belongs to the class, so one raise addresses all selectors at once; the disabled
    // one has to stay at rest.
    VariantSelector::EditModeChanged.Raise(true);
    EXPECT_TRUE(on->Chooser->activeSelf());
    EXPECT_TRUE(on->Collider->enabled());
    EXPECT_FALSE(off->Chooser->activeSelf());
    EXPECT_FALSE(off->Collider->enabled());
    VariantSelector::EditModeChanged.Raise(false);
    EXPECT_FALSE(on->Chooser->activeSelf());
    EXPECT_FALSE(on->Collider->enabled());
}

TEST_F(Variants, HoverRaisesTheHighlightAndLeavingLowersIt) {
    VariantSelector* sofa = Sofa();
    Step();
    sofa->OnFocusEnter();
    // The highlight works through the particle limit: 40 while hovered, and 3 again once the focus
    // leaves.
    EXPECT_EQ(sofa->HighlightParticles->main.maxParticles, 40);
    sofa->OnFocusExit();
    EXPECT_EQ(sofa->HighlightParticles->main.maxParticles, 3);
    EXPECT_EQ(sofa->GetPromptText(), VariantSelector::PromptText);
}

} // namespace
