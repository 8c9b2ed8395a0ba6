// Carries creature hits on the player to the demo player's hit relay and shows them as combat text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/MonoBehaviour.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class CreatureAiSystem;

class TargetDamageBridge : public engine::MonoBehaviour {
public:
    std::vector<std::string> activeEffects; // damage-over-time effects running on the player

    // The relay takes the hit when the object has one; the text shows either way. The attacker
    // arguments are part of the creatures' call and not needed here.
    void Damage(int32_t amount, engine::Transform* attacker, CreatureAiSystem* attackerSystem, bool critical);
    // The relay only, for scene wiring.
    void ApplyDamage(int32_t amount);
};

} // namespace lh::creatures
