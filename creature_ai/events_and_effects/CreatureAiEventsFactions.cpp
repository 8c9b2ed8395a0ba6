// Faction and player relations read and changed by name.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/FactionNameList.h"
#include "platform/log/Debug.h"
#include "platform/object/Resources.h"

namespace lh::creatures {
namespace {

// Loaded on every call: scenes may replace the asset at run time.
std::shared_ptr<FactionNameList> LoadFactionList() {
    // Both users of this helper test the returned pointer before they search the list, since the
    // asset may not be there to load.
    return engine::Resources::Load<FactionNameList>(CreatureTexts::FactionListResourceName);
}

// Matches the whole name exactly, case included: enemy is 0, neutral 1 and friendly 2. The two
// callers treat an empty result differently: SetFactionRelation changes nothing, while
// AddFactionRelation falls back to 0.
std::optional<int32_t> RelationByName(std::string_view name) {
    if (name == CreatureTexts::EnemyRelationName) return 0;
    if (name == CreatureTexts::NeutralRelationName) return 1;
    if (name == CreatureTexts::FriendlyRelationName) return 2;
    return std::nullopt;
}

// -1 when the name is not listed.
int32_t FactionIndex(const FactionNameList& list, std::string_view name) {
    // The position in the list is the number that relation rows store as their faction, so
    // reordering the asset changes what stored numbers refer to. The first of two equal names
    // wins.
    auto it = std::find(list.factionNames.begin(), list.factionNames.end(), name);
    return it == list.factionNames.end() ? -1 : static_cast<int32_t>(std::distance(list.factionNames.begin(), it));
}

// Folds whatever is neither 0 nor 1 into 2, so a stored 7 or -1 reads as friendly.
int32_t AsRelationReading(int32_t value) { return value == 0 || value == 1 ? value : 2; }

} // namespace

// Changes rows that already exist and adds none; when several rows hold the faction, they all get
// the new relation.
void CreatureAiEvents::SetFactionRelation(std::string_view factionName, std::string_view relationName) {
    std::shared_ptr<FactionNameList> list = LoadFactionList();
    std::optional<int32_t> relation = RelationByName(relationName);
    if (!relation || !list || !system) return;
    const int32_t index = FactionIndex(*list, factionName);
    for (FactionRelation& row : system->factionRelations)
        if (row.faction == index) row.relation = *relation;
}

void CreatureAiEvents::AddFactionRelation(std::string_view factionName, std::string_view relationName) {
    std::shared_ptr<FactionNameList> list = LoadFactionList();
    if (!list || !system) return;
    const int32_t index = FactionIndex(*list, factionName);
    // Unlike the setter, this stops on an unlisted name, so -1 is not stored as a faction here.
    if (index < 0) {
        engine::Debug::Log(std::string(CreatureTexts::UnknownFactionLogStart) + std::string(factionName) +
                           std::string(CreatureTexts::UnknownFactionLogEnd));
        return;
    }
    // An unknown relation name makes the new row hostile.
    const int32_t relation = RelationByName(relationName).value_or(0);
    auto& rows = system->factionRelations;
    // Keeps this command from adding a second row for a faction. An existing row keeps its
    // relation and the attempt is just logged.
    if (std::any_of(rows.begin(), rows.end(), [index](const FactionRelation& r) { return r.faction == index; })) {
        engine::Debug::Log(std::string(CreatureTexts::ExistingFactionLogStart) + std::string(factionName) +
                           std::string(CreatureTexts::ExistingFactionLogEnd));
        return;
    }
    rows.emplace_back(index, relation);
    // Loads the list again and writes the same relation over the new row. With an unknown relation
    // name it returns early, and the row keeps the 0 from above.
    SetFactionRelation(factionName, relationName);
}

// Besides answering, this records the other creature's faction in detectedFaction, even when no
// entry is found. Ids and values are parallel lists joined by position: with ids 4, 7 and values
// 0, 2, faction 7 sits at position 1 and reads 2.
int32_t CreatureAiEvents::GetRelationTo(CreatureAiSystem* other) {
    if (!system || !other) return 1;
    system->detectedFaction = other->faction;
    const auto& ids = system->factionRelationIds;
    const auto& values = system->factionRelationValues;
    auto it = std::find(ids.begin(), ids.end(), system->detectedFaction);
    const auto position = static_cast<size_t>(std::distance(ids.begin(), it));
    if (it == ids.end() || position >= values.size()) return 1; // no entry: not hostile, as detection reads it
    return AsRelationReading(values[position]);
}

// The first tag relation row stands for the player; with no rows the answer is neutral, 1.
int32_t CreatureAiEvents::GetPlayerRelation() const {
    if (!system || system->tagRelations.empty()) return 1;
    return AsRelationReading(system->tagRelations.front().relation);
}

// Stores the number unchecked, and the folding happens on reading: after setting 5,
// GetPlayerRelation returns 2.
void CreatureAiEvents::SetPlayerRelation(int32_t relation) {
    if (!system || system->tagRelations.empty()) return;
    system->tagRelations.front().relation = relation;
}

} // namespace lh::creatures
