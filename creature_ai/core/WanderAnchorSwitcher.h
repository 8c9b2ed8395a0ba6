// Moves a creature's wandering to whichever of four anchors is active: its wander type, its start
// position and its idle animation follow the anchor.
#pragma once

#include <cstdint>
#include <string_view>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class CreatureAiEvents;
class CreatureAiSystem;

class WanderAnchorSwitcher : public engine::MonoBehaviour {
public:
    static constexpr std::string_view CheckCall = "Check";

    WanderType anchorWanderType1 = WanderType::Stationary;
    engine::Ref<engine::Transform> anchor1;
    int32_t anchorIdleAnimation1 = 1;
    WanderType anchorWanderType2 = WanderType::Dynamic;
    engine::Ref<engine::Transform> anchor2;
    int32_t anchorIdleAnimation2 = 1;
    WanderType anchorWanderType3 = WanderType::Stationary;
    engine::Ref<engine::Transform> anchor3;
    int32_t anchorIdleAnimation3 = 1;
    WanderType anchorWanderType4 = WanderType::Stationary;
    engine::Ref<engine::Transform> anchor4;
    int32_t anchorIdleAnimation4 = 1;
    int32_t activeAnchor = 0; // 0..3 for anchors 1..4; any other value selects none
    engine::Ref<CreatureAiSystem> system;
    engine::Ref<CreatureAiEvents> events;

    void Awake() override;
    // Checks after 0.1 s, then every second.
    void Start() override;
    // Sends the creature to the active anchor when its start position's x is not the anchor's.
    void Check();
};

} // namespace lh::creatures
