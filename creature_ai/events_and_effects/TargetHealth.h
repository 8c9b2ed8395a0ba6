// The health of a plain object that creatures may attack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class CreatureAiSystem;

class TargetHealth : public engine::MonoBehaviour {
public:
    static constexpr std::string_view RetargetMethodName = "RetargetAttacker";
    static constexpr std::string_view DestroyedLog = "Target destroyed: ";

    int32_t health = 50;
    std::vector<std::string> activeEffects;     // damage-over-time effects running here
    engine::Ref<CreatureAiSystem> lastAttacker; // whose hit brought health to 0

    void Awake() override;

    // A hit with its combat text above the object. At 0 or below (again on every further hit) the
    // object stops being a target and its killer searches for another 0.75 s later.
    void Damage(int32_t amount, engine::Transform* attacker, bool critical);
    // The same without combat text, for scene wiring.
    void ApplyDamage(int32_t amount, engine::Transform* attacker);
    void RetargetAttacker();

private:
    void TakeHit(int32_t amount, engine::Transform* attacker);
};

} // namespace lh::creatures
