// A left click on a creature damages it, in the name of a chosen attacker.
#pragma once

#include <cstdint>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Camera;
}

namespace lh::creatures {

class ClickDamageTester : public engine::MonoBehaviour {
public:
    static constexpr float ClickRange = 50.f;
    static constexpr int32_t DeathForce = 400;

    engine::Ref<engine::Camera> clickCamera;
    engine::Ref<engine::GameObject> attacker;
    int32_t clickDamage = 5;

    void Awake() override;
    void Update() override;
};

} // namespace lh::creatures
