// Shakes the scene camera on hits; one per scene.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class CameraShake : public engine::MonoBehaviour {
public:
    static inline engine::Ref<CameraShake> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::Transform> shakeTarget;
    // The local pose saved when a shake starts.
    engine::Vector3 restLocalPosition;
    engine::Quaternion restLocalRotation;
};

} // namespace lh::creatures
