// The creature's detection settings, factions and relations, and its candidates.
#pragma once

#include <cstdint>
#include <vector>

#include "creature_ai/core/CreatureRows.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

// Relations are kept here as plain integers, so nothing stops a value outside the Relation
// enumeration from being stored.
struct CreatureDetectionSettings {
    int32_t detectionRadius = 18;
    int32_t fieldOfView = 180;
    int32_t chaseLimit = 30;
    int32_t attackedDetectionRadius = 40;
    int32_t attackedFieldOfView = 300;
    int32_t attackedChaseLimit = 80;
    int32_t detectionRadiusBase = 0;
    int32_t fieldOfViewBase = 0;
    int32_t chaseLimitBase = 0;
    int32_t detectionMode = 0;
    int32_t targetSelection = 0;
    int32_t otherTargetsHostile = 0;
    int32_t chaseLimitOrigin = 0;
    float scanInterval = 1.f;
    int32_t faction = 0;
    // Runs in parallel with factionRelationValues, so add, remove and reorder entries in both
    // lists together. With ids {4, 7} and values {0, 2}, faction 4 is an Enemy and faction 7 is
    // Friendly.
    std::vector<int32_t> factionRelationIds;
    std::vector<int32_t> factionRelationValues; // the Relation of each id, by position
    std::vector<FactionRelation> factionRelations;
    // Insert new rows after row 0, or the player's relation moves to another row. A
    // default-constructed row holds the player tag and relation 0, which is Enemy, so set both
    // fields for other tags.
    std::vector<TagRelation> tagRelations; // row 0 is the player
    std::vector<engine::Ref<engine::GameObject>> detectedObjects;
    std::vector<engine::Ref<engine::Transform>> detectedTargets;
    int32_t detectedFaction = 0;
    engine::Ref<engine::Transform> sightedTarget;
    engine::Ref<engine::Transform> threat;
    float pathRefreshInterval = 0.1f;
    float pathRefreshTimer = 0.f;
    float distanceToTarget = 0.f;
    int32_t avoidObstacles = 0;
    engine::Vector3 detourPoint;
    float aimHeightOffset = 0.f;
};

} // namespace lh::creatures
