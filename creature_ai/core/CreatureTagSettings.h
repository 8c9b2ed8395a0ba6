// The tags the creature reads and gives, and the layers its queries search.
#pragma once

#include <cstdint>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "platform/physics/LayerMask.h"

namespace lh::creatures {

struct CreatureTagSettings {
    std::string creatureTag{CreatureTexts::CreatureTag};
    std::string playerTag{CreatureTexts::PlayerTag};
    std::string healthBarDisplayTag{CreatureTexts::HealthBarDisplayTag};
    std::string followTag{CreatureTexts::FollowTag};
    std::string otherTargetTag{CreatureTexts::OtherTargetTag};
    std::string ragdollTag{CreatureTexts::RagdollTag};
    std::string initialTag;
    int32_t initialLayer = 0;
    // A mask is a set of bits, not a layer number: 3 is binary 11 and selects layers 0 and 1, 4
    // selects layer 2, 1 selects layer 0, and 0 selects no layer. To add layer 5, combine the mask
    // with 1 << 5.
    engine::LayerMask detectionLayers{3};
    engine::LayerMask obstructionLayers{4};
    engine::LayerMask scanLayers{0};
    engine::LayerMask groundLayers{1};
    engine::LayerMask obstacleLayers{0};
};

} // namespace lh::creatures
