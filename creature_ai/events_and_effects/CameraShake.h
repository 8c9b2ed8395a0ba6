// Shakes the scene camera on hits; one per scene.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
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
    // The local pose saved when a shake starts; a shake started during another saves the shaken pose.
    engine::Vector3 restLocalPosition;
    engine::Quaternion restLocalRotation;

    void Awake() override;
    // Jitter that grows over the first half of the duration and fades over the second, then the
    // rest pose. A running shake goes on beside the new one. Nothing without a shakeTarget.
    void Shake(float duration, float magnitude);

private:
    engine::Coroutine ShakeRoutine(float duration, float magnitude);
};

} // namespace lh::creatures
