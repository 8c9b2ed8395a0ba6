// Faction and player relations by name: every row of a faction changes, unknown names change
// nothing, an existing row is kept by an add, and relations read back as 0, 1 or 2.
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/FactionNameList.h"
#include "platform/object/Resources.h"

namespace {

using namespace lh::creatures;

// Checks the faction and player relation calls on a wolf that carries both the AI system and its
// events component. A faction name is turned into its index in the registered name list, and that
// index is what the relation rows store. Setting and adding write to those rows, while reading a
// relation to another creature goes through two separate id and value lists. SetUp registers the
// list before any call needs it, and one test replaces it to see the calls do nothing.
class FactionsTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto list = std::make_shared<FactionNameList>();
        // The position in this list is the faction number used throughout: Wolves 0, Bandits 1,
        // Villagers 2.
        list->factionNames = {"Wolves", "Bandits", "Villagers"};
        engine::Resources::Register(std::string(CreatureTexts::FactionListResourceName), list);
        auto* go = engine::GameObject::Create("Wolf");
        creature = go->AddComponent<CreatureAiSystem>();
        events = go->AddComponent<CreatureAiEvents>();
    }
    // Keeps the row order, so the expected vectors below also prove that no row was moved, added
    // or dropped.
    std::vector<int32_t> Relations() const {
        std::vector<int32_t> out;
        for (const FactionRelation& row : creature->factionRelations) out.push_back(row.relation);
        return out;
    }

    CreatureAiSystem* creature = nullptr;
    CreatureAiEvents* events = nullptr;
};

TEST_F(FactionsTest, SetChangesEveryRowOfTheFactionAndNothingForUnknownNames) {
    // Each row is {faction, relation}. Bandits are faction 1, so the first and third rows become 2
    // and the Villagers row between them stays 0.
    creature->factionRelations = {{1, 0}, {2, 0}, {1, 1}};
    events->SetFactionRelation("Bandits", CreatureTexts::FriendlyRelationName);
    EXPECT_EQ(Relations(), (std::vector<int32_t>{2, 0, 2}));
    events->SetFactionRelation("Bandits", "Hostile"); // not a relation name
    events->SetFactionRelation("Pirates", CreatureTexts::EnemyRelationName);
    EXPECT_EQ(Relations(), (std::vector<int32_t>{2, 0, 2}));
}

TEST_F(FactionsTest, AddAppendsOnceAndKeepsAnExistingRow) {
    events->AddFactionRelation("Villagers", CreatureTexts::NeutralRelationName);
    ASSERT_EQ(creature->factionRelations.size(), 1u);
    EXPECT_EQ(creature->factionRelations[0].faction, 2);
    EXPECT_EQ(creature->factionRelations[0].relation, 1);

    // The row for faction 2 exists already, so its relation stays 1 instead of becoming 2, and the
    // call logs the name.
    events->AddFactionRelation("Villagers", CreatureTexts::FriendlyRelationName);
    EXPECT_EQ(Relations(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Villagers"));

    // Adding is more lenient than setting: an unknown relation name still appends a row, with
    // relation 0, whereas the set call ignores it.
    events->AddFactionRelation("Wolves", "Unsure"); // an unknown relation adds Enemy
    EXPECT_EQ(Relations(), (std::vector<int32_t>{1, 0}));

    log.Clear();
    events->AddFactionRelation("Pirates", CreatureTexts::FriendlyRelationName);
    EXPECT_EQ(creature->factionRelations.size(), 2u);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Pirates"));
}

TEST_F(FactionsTest, WithoutTheListAssetNothingChanges) {
    // Registering under the same name replaces the list from SetUp, so a lookup by that name now
    // meets an asset that is not a name list.
    engine::Resources::Register(std::string(CreatureTexts::FactionListResourceName),
                                std::make_shared<engine::TextAsset>("Factions", "Wolves")); // a wrong type
    creature->factionRelations = {{0, 0}};
    events->SetFactionRelation("Wolves", CreatureTexts::FriendlyRelationName);
    events->AddFactionRelation("Bandits", CreatureTexts::FriendlyRelationName);
    EXPECT_EQ(Relations(), (std::vector<int32_t>{0}));
}

TEST_F(FactionsTest, RelationsReadAsZeroOneOrTwo) {
    auto* other = engine::GameObject::Create("Bandit")->AddComponent<CreatureAiSystem>();
    other->faction = 1;
    // The two lists are parallel: the entry at a position in the ids belongs to the value at the
    // same position. Faction 1 sits at position 1, so its stored value is 7, which reads as 2.
    creature->factionRelationIds = {0, 1};
    creature->factionRelationValues = {2, 7};
    EXPECT_EQ(events->GetRelationTo(other), 2);
    // Reading a relation also leaves the other creature's faction behind in detectedFaction.
    EXPECT_EQ(creature->detectedFaction, 1);
    creature->factionRelationValues = {2, 1};
    EXPECT_EQ(events->GetRelationTo(other), 1);
    other->faction = 5; // no entry: neutral, as detection treats it
    EXPECT_EQ(events->GetRelationTo(other), 1);

    // The raw number is stored unchanged and only the read narrows it: 0 and 1 stay, and the other
    // values tried, 2, 7 and -1, read as 2.
    for (auto [stored, read] : {std::pair{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 2}}) {
        events->SetPlayerRelation(stored);
        EXPECT_EQ(creature->tagRelations[0].relation, stored);
        EXPECT_EQ(events->GetPlayerRelation(), read) << stored;
    }
}

} // namespace
