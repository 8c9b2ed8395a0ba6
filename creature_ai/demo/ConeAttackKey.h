// On a key, damages every creature within a radius and a forward cone.
#pragma once

#include <cstdint>

#include "platform/input/KeyCode.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics/LayerMask.h"

namespace lh::creatures {

class ConeAttackKey : public engine::MonoBehaviour {
public:
    static constexpr int32_t DeathForce = 500;

    engine::LayerMask coneMask{0};
    int32_t coneDamage = 5;
    int32_t coneRadius = 6;
    int32_t coneAngle = 45; // degrees either side of forward, inclusive
    engine::KeyCode coneKey = engine::KeyCode::Mouse0;

    void Update() override;
};

} // namespace lh::creatures
