// A trigger in a moving platform that remembers the character controller standing in it and
// moves that character with the platform's small steps.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/LayerMask.h"

namespace lh {

class CharacterPusher : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    engine::LayerMask layers;
    engine::Ref<engine::CharacterController> character;

    void OnTriggerEnter(engine::Collider* other) override;
    // Only the stored character's own exit clears it.
    void OnTriggerExit(engine::Collider* other) override;
    // Steps of one unit or more leave the character behind.
    void Push(const engine::Vector3& delta);
};

} // namespace lh
