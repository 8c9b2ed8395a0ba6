// The scene's combat-text settings asset: whether and how damage, critical and healing numbers show.
#pragma once

#include <cstdint>
#include <string>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/math/Color.h"
#include "platform/object/Resources.h"

namespace lh::creatures {

class CombatTextSettings : public engine::ScriptableObject {
public:
    using ScriptableObject::ScriptableObject;
    CombatTextSettings() : ScriptableObject("CombatTextSettings") {}

    int32_t showCombatText = 1; // 0 = shown
    engine::Color textColor{1.f, 1.f, 1.f, 1.f};
    engine::Color critColor{1.f, 0.f, 0.f, 1.f};
    engine::Color playerHitColor{1.f, 0.f, 0.f, 1.f};
    engine::Color creatureTextColor{1.f, 1.f, 1.f, 1.f};
    engine::Color creatureCritColor{1.f, 0.f, 0.f, 1.f};
    engine::Color healColor{0.f, 1.f, 0.f, 1.f};
    std::string font; // by name, as the engine's texts take it
    int32_t fontSize = 20;
    int32_t fontSizeBoost = 6;
    int32_t animationStyle = 0; // a CombatTextStyle
    int32_t combatTextTargets = 0;
    int32_t useOutline = 0;
    int32_t fontPop = 1; // 0 = the size pops
    float textHeight = 1.75f;
};

} // namespace lh::creatures
