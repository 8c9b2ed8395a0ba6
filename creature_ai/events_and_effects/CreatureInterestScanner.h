// A creature's need that decays out of combat and is refilled at interest points found on chosen
// layers: the creature walks between the points while the need is low and wanders freely once it
// is satisfied; left below 1 long enough it may die.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/events/UnityEvent.h"
#include "platform/math/Color.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Collider;
}

namespace lh::creatures {

class CreatureAiSystem;

class CreatureInterestScanner : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ScanMethodName = "Scan";
    static constexpr std::string_view DecayMethodName = "DecayTick";

    engine::UnityEvent<> onInterestGained; // at every point of interest gained
    engine::LayerMask scanLayers;
    int32_t scanRadius = 50;
    engine::Color scanColor{1.f, 0.922f, 0.016f, 1.f}; // for editors; unused at run time
    int32_t wanderRadius = 50;                         // given to the creature at start
    engine::Color wanderColor{0.f, 1.f, 0.f, 1.f};     // for editors; unused at run time
    int32_t maxInterestPoints = 5;                     // scans stop adding points after this many
    int32_t decayInterval = 5;                         // seconds
    int32_t decayAmount = 1;
    int32_t interest = 20;
    int32_t seekThreshold = 0; // at or below it the creature looks for points
    int32_t maxInterest = 30;  // at or above it the creature is satisfied
    float gainRate = 1.f;
    int32_t starveSeconds = 60;
    int32_t starvationDisabled = 1; // 0 = a creature below 1 for starveSeconds dies
    int32_t seekingIdleIndex = 1;
    int32_t defaultIdleIndex = 1;
    engine::Ref<CreatureAiSystem> system;
    int32_t pointsFound = 0;
    float gainTimer = 0.f;
    float starveTimer = 0.f; // only grows, never reset
    std::vector<engine::Ref<engine::Collider>> lastScan;

    void Awake() override;
    void Start() override;
    void Update() override;
    // Out of combat and not walking waypoints: the need falls, and at the threshold a scan starts.
    void DecayTick();
    // Adds the points in range (up to maxInterestPoints) and sends the creature to one of the known
    // points; none in range retries after 10 s while the creature wanders freely.
    void Scan();
};

} // namespace lh::creatures
