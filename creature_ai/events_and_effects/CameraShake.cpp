// The camera shake routine: a new jittered pose every frame, blended in and back out.
#include "creature_ai/events_and_effects/CameraShake.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

// Shakes a transform by giving it a new random pose around its saved rest pose each frame. Shake
// starts a coroutine that saves the pose, blends the jitter in and out, and restores the pose at
// the end. The saved pose lives in the component, so routines that overlap share it.
void CameraShake::Awake() { Instance = this; }

void CameraShake::Shake(float duration, float magnitude) {
    if (!shakeTarget) return;
    StartCoroutine(ShakeRoutine(duration, magnitude));
}

engine::Coroutine CameraShake::ShakeRoutine(float duration, float magnitude) {
    float elapsed = 0.f, rampIn = 0.f, rampOut = 0.f;
    restLocalRotation = shakeTarget->localRotation();
    restLocalPosition = shakeTarget->localPosition();
    // The reference is read again after each wait, so a target that is gone ends the routine
    // without a restore.
    while (engine::Transform* target = shakeTarget.get()) {
        if (elapsed / duration >= 1.f) {
            target->setLocalRotation(restLocalRotation);
            target->setLocalPosition(restLocalPosition);
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        const float x = engine::Random::insideUnitSphere().x * magnitude;
        const float y = engine::Random::insideUnitSphere().y * magnitude;
        const float z = engine::Random::insideUnitSphere().z * magnitude;
        const engine::Quaternion jitterRotation = restLocalRotation * engine::Quaternion::Euler(x, y, z);
        // The position moves only vertically and by half the magnitude: 0.4 gives at most 0.2 up
        // or down.
        const engine::Vector3 jitterPosition =
            restLocalPosition + engine::Vector3{0.f, engine::Random::insideUnitSphere().y * magnitude * 0.5f, 0.f};
        if (elapsed / duration <= 0.5f) {
            rampIn += dt;
            // The factor reaches 1 at half time: for a duration of 2 s, a rampIn of 0.5 s gives
            // 0.5.
            const float k = engine::Mathf::Clamp01(2.f * rampIn / duration);
            target->setLocalRotation(engine::Quaternion::Lerp(restLocalRotation, jitterRotation, k));
            target->setLocalPosition(engine::Vector3::Lerp(restLocalPosition, jitterPosition, k));
        } else {
            rampOut += dt;
            const float k = engine::Mathf::Clamp01(2.f * rampOut / duration);
            // The ends are swapped compared with the first half, so a growing factor now leads
            // back to rest.
            target->setLocalRotation(engine::Quaternion::Lerp(jitterRotation, restLocalRotation, k));
            target->setLocalPosition(engine::Vector3::Lerp(jitterPosition, restLocalPosition, k));
        }
        co_await engine::NextFrame{};
    }
}

} // namespace lh::creatures
