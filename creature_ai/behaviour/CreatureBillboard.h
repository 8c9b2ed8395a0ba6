// A creature's child that faces the camera and scales with its distance between 15 and 40 units,
// undoing the creature's own scale.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Camera;
}

namespace lh::creatures {

class CreatureAiSystem;

class CreatureBillboard : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;
    engine::Ref<engine::Camera> viewCamera;
    engine::Vector3 parentScale; // the creature's local scale at start

    void Start() override;
    // Only for creatures that are never culled, or companions; outside 15 < d < 40 the scale stays.
    void Update() override;
};

} // namespace lh::creatures
