// Hurts every creature that starts colliding with this object.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/physics/ICollisionReceiver.h"

namespace lh::creatures {

class CollisionDamage : public engine::MonoBehaviour, public engine::ICollisionReceiver {
public:
    static constexpr int32_t DeathForce = 400;

    int32_t damage = 10;

    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace lh::creatures
