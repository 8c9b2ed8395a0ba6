// Lets a camera trail its target at an offset, damped; in LateUpdate, after the target has moved.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class SmoothFollowCamera : public engine::MonoBehaviour {
public:
    engine::Vector3 followOffset;
    engine::Ref<engine::Transform> followTarget;
    float smoothTime = 0.3f;
    engine::Vector3 followVelocity; // the damping state

    void LateUpdate() override;
};

} // namespace lh::creatures
