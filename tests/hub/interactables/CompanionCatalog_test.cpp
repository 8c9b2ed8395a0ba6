// The companion stand: the groups its progress flags open, and a chosen entry selected or unlocked
// as a reward with its popup, then reported.
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/ProgressFlags.h"
#include "hub/interactables/CompanionCatalog.h"
#include "lessons/PopupPanel.h"
#include "lessons/UserDataStore.h"
#include "tests/core/HubMenuFixture.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lh;
using lh::test::EventLog;

// Builds an entry of the concrete kind T but returns it as the base pointer, so choices, rewards
// and plain items fit the same group lists and the same OnEntryChosen call. The display name
// differs from the id ("The owl" against "owl"), which lets a test tell which of the two reached
// the popup and which the message.
template <class T> CompanionEntryPtr Entry(const std::string& id) {
    auto entry = std::make_shared<T>(id);
    entry->DisplayName = "The " + id;
    entry->Id = id;
    return entry;
}

// Drives a stand against real signals and a fresh user data store, and turns the order of effects
// into text: the listeners write to EventLog, and a test compares the joined lines with one
// expected string. The store and the signals are static, so SetUp replaces or resets them for each
// test.
class CompanionCatalogTest : public lh::test::EngineTest {
protected:
    // Signals are reset before the listeners go on, or listeners of an earlier test would log too.
    // The listeners are added after Step, so whatever is raised while the components start stays
    // out of the log.
    void SetUp() override {
        EngineTest::SetUp();
        EventLog::Clear();
        GameSignals::ResetSignals();
        UserDataStore::Data = std::make_shared<UserData>();
        auto* rootGo = engine::GameObject::Create("HubRoot");
        hub = rootGo->AddComponent<GameManager>();
        hub->Menu = lh::test::MakeHubMenu(rootGo->transform()).menu;
        flags = engine::GameObject::Create("Flags")->AddComponent<ProgressFlags>();
        catalog = engine::GameObject::Create("Stand")->AddComponent<CompanionCatalog>();
        Step();
        // What stands when the message comes: the popup shown and whether the owl is unlocked yet.
        GameSignals::Message->AddListener([](std::string text) {
            // Popup and unlock state are read inside the listener, at the moment of the message. A
            // reward unlocked too early would therefore log ", unlocked)" instead of ")" and fail
            // the comparison.
            EventLog::Add("message " + text + " (popup " + ShownPopup() + (Unlocked("owl") ? ", unlocked)" : ")"));
        });
        GameSignals::DataChanged->AddListener([] { EventLog::Add("data-changed"); });
    }
    void TearDown() override {
        UserDataStore::Data.reset();
        EngineTest::TearDown();
    }
    static bool Unlocked(const std::string& id) {
        const auto& ids = UserDataStore::Data->Profile.Companions.UnlockedIds;
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The popup showing now: its kind by prefab name, and its body.
    static std::string ShownPopup() {
        // With no popup showing this gives "none" rather than an empty text, so the log states the
        // absence outright.
        PopupPanel* popup = PopupPanel::Current.get();
        if (!popup) return "none";
        return popup->gameObject()->name() + ": " + popup->BodyText->text();
    }

    GameManager* hub = nullptr;
    ProgressFlags* flags = nullptr;
    CompanionCatalog* catalog = nullptr;
};

TEST_F(CompanionCatalogTest, TheOpenGroupsEntriesComeInGroupOrder) {
    auto a1 = Entry<CompanionChoice>("a1"), a2 = Entry<CompanionReward>("a2");
    auto b1 = Entry<CompanionChoice>("b1"), c1 = Entry<CompanionReward>("c1");
    catalog->Groups = {{"flag-a", {a1, a2}}, {"flag-b", {b1}}, {"flag-c", {c1}}};
    EXPECT_TRUE(catalog->GetUnlockedEntries().empty());
    // The flags are saved in the reverse of the group order and without flag-b. The expected a1,
    // a2, c1 shows that the order comes from Groups, not from the saved flags, and that a closed
    // group between two open ones is skipped.
    UserDataStore::Data->Profile.Flags = {"flag-c", "flag-a"};
    EXPECT_EQ(catalog->GetUnlockedEntries(), (std::vector<CompanionEntryPtr>{a1, a2, c1}));
}

TEST_F(CompanionCatalogTest, ARewardShowsItsPopupThenReportsThenUnlocks) {
    // Left open after "(popup " so that each case can add its own popup text and the closing
    // bracket.
    const std::string message = "message " + std::string(CompanionCatalog::ChosenMessagePrefix) + "owl (popup ";
    struct Case {
        bool named;
        std::string popup;
    };
    for (const Case& c : {Case{true, "Popup6(Clone): " + std::string(CompanionCatalog::RewardOpeningText) + "The owl" +
                                         std::string(CompanionCatalog::RewardClosingText)},
                          Case{false, "Popup3(Clone): " + std::string(CompanionCatalog::RewardText)}}) {
        // Each case starts clean: new user data locks the owl again, and clearing the popups keeps
        // the first case's popup from being the one found in the second.
        EventLog::Clear();
        UserDataStore::Data = std::make_shared<UserData>();
        hub->Menu->ClearPopups();
        catalog->NamedRewardPopup = c.named;
        catalog->OnEntryChosen(Entry<CompanionReward>("owl"));
        // The bracket closes without ", unlocked", so the owl was still locked when the message
        // went out; data-changed follows the message.
        EXPECT_EQ(EventLog::Joined("; "), message + c.popup + "); data-changed") << c.named;
        EXPECT_TRUE(Unlocked("owl"));
        // A reward only unlocks; the selected companion stays unset.
        EXPECT_EQ(UserDataStore::Data->Profile.Companions.SelectedId, "");
    }
}

TEST_F(CompanionCatalogTest, AnOwnedChoiceIsSelectedThenReportedWithoutPopupOrUnlock) {
    auto owl = Entry<CompanionChoice>("owl");
    catalog->OnEntryChosen(owl);
    const std::string message = "message " + std::string(CompanionCatalog::ChosenMessagePrefix) + "owl (popup none";
    // The reverse of a reward's order: the selection raises data-changed first, and the message
    // comes after it.
    EXPECT_EQ(EventLog::Joined("; "), "data-changed; " + message + ")");
    EXPECT_EQ(UserDataStore::Data->Profile.Companions.SelectedId, "owl");
    EXPECT_FALSE(Unlocked("owl"));
    EXPECT_EQ(ShownPopup(), "none");
    // Nothing waits in the queue either, so a popup was not merely delayed.
    EXPECT_EQ(hub->Menu->QueuedPopups(), 0u);

    // An entry of neither kind: no popup and no selection, but reported and unlocked.
    EventLog::Clear();
    // The same id is used again on purpose: the choice above left the owl locked, so the unlock
    // checked below can only come from this call.
    auto plain = Entry<CompanionCatalogItem>("owl");
    catalog->OnEntryChosen(plain);
    EXPECT_EQ(EventLog::Joined("; "), message + "); data-changed");
    EXPECT_TRUE(Unlocked("owl"));
    EXPECT_EQ(ShownPopup(), "none");
}

} // namespace
