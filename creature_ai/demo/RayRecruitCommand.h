// On F, asks the creature ahead to follow the player as a companion, and recolours and renames its
// health bar whether or not it agrees.
#pragma once

#include <cstdint>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics/RaycastHit.h"

namespace lh::creatures {

class RayRecruitCommand : public engine::MonoBehaviour {
public:
    std::string aimTag{CreatureTexts::AimTag};
    int32_t aimRange = 15;
    engine::RaycastHit hit;

    void Update() override;
};

} // namespace lh::creatures
