// The creature's command component: the operations scenes, animation events and UnityEvents call
// by name to steer one creature.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace lh::creatures {

class CreatureAiSystem;

class CreatureAiEvents : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;
    engine::CoroutineHandle turnRoutine;

    void Awake() override;

    // Factions, by the names of the faction list asset and the three relation names. Relations
    // changed before the set-up builds the lookup take part in detection; later ones wait for it.
    // Sets every row of the faction; an unknown faction or relation name changes nothing.
    void SetFactionRelation(std::string_view factionName, std::string_view relationName);
    // Adds a row for a listed faction that has none (an unknown relation name adds Enemy).
    void AddFactionRelation(std::string_view factionName, std::string_view relationName);
    // The relation toward the other creature's faction; Neutral for a faction without an entry.
    int32_t GetRelationTo(CreatureAiSystem* other);
    // Row 0 of the tag relations: 0 and 1 as stored, any other value reads 2.
    int32_t GetPlayerRelation() const;
    void SetPlayerRelation(int32_t relation);
};

} // namespace lh::creatures
