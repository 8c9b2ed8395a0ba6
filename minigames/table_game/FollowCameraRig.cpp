/*
 * Moves a camera after a transform, and lets other objects pull its view towards them.
 * FollowCameraTarget adds its transform to the rig on enable and removes it on disable, finding
 * the rig through the shared Instance. Each physics step RigStep computes the look-ahead from
 * those targets, sets followPosition, plays any running shake and finally eases the camera. Shake
 * itself only stores the starting state.
 */
#include "minigames/table_game/FollowCameraRig.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/UnityException.h"
#include "platform/runtime/Time.h"

namespace lh::table_game {

void FollowCameraRig::Awake() {
    // The first rig to wake holds Instance, unless a later one has claimInstance set and takes it
    // over.
    if (!Instance || claimInstance) Instance = engine::Ref<FollowCameraRig>(this);
    ownTransform = engine::Ref<engine::Transform>(transform());
    if (!followed) followed = engine::Ref<engine::Transform>(transform());
}

void FollowCameraRig::AddTarget(engine::Transform* t) {
    if (!t) throw engine::UnityException(std::string(EmptyTargetError));
    // A transform is held once, so registering twice neither doubles its pull nor needs a second
    // removal.
    for (const auto& existing : targets)
        if (existing.get() == t) return;
    targets.emplace_back(t);
}

void FollowCameraRig::RemoveTarget(engine::Transform* t) {
    auto it = std::find_if(targets.begin(), targets.end(), [t](const auto& r) { return r.get() == t; });
    if (it != targets.end()) targets.erase(it);
}

void FollowCameraRig::Shake(float amplitude, float duration) {
    if (shaking) return;
    shaking = true;
    // Every jolt is measured from this rotation, so jolts do not add up and the end of the shake
    // can restore it.
    baseRotation = transform()->rotation();
    intensity = amplitude / 30.f;
    // Intensity lost per physics step. Amplitude 3 over 0.5 seconds with a 0.02 step gives
    // intensity 0.1 and decay 0.004, used up in about 25 steps.
    decay = (amplitude / 30.f) / duration * engine::Time::fixedDeltaTime();
}

void FollowCameraRig::SnapToFollow() {
    engine::Transform* f = followed.get();
    engine::Transform* own = ownTransform ? ownTransform.get() : transform();
    if (!f) {
        engine::Debug::LogError("FollowCameraRig: nothing to follow; the camera stays.");
        return;
    }
    const engine::Vector3 p = f->position();
    followPosition = engine::Vector3(p.x + offset.x, p.y + offset.y, transform()->position().z);
    own->setPosition(followPosition);
}

void FollowCameraRig::ComputeLookAhead() {
    // Cleared first, so an early return leaves no lean from the previous step.
    lookAheadOffset = engine::Vector2(0, 0);
    engine::Transform* f = followed.get();
    if (targets.empty() || !useTargets || !f || !(influenceRadius > 0.f)) return;
    const engine::Vector3 fp = f->position();
    engine::Vector2 sum(0, 0);
    int count = 1; // the followed point, at offset zero
    for (const auto& r : targets) {
        engine::Transform* t = r.get();
        if (!t) continue;
        const engine::Vector3 tp = t->position();
        const engine::Vector2 d(tp.x - fp.x, tp.y - fp.y);
        // Weight falls from 1 at the followed point to 0 at the radius. With radius 10, a lone
        // target 4 to the right weighs 0.6 and adds 2.4; divided by a count of 2, the lean is 1.2
        // before clamping.
        const float weight = engine::Mathf::Clamp((influenceRadius - d.magnitude()) / influenceRadius, 0.f, 1.f);
        sum += d * weight;
        // Targets beyond the radius add nothing to the sum but still count, so they weaken the
        // lean; empty references are skipped altogether.
        ++count;
    }
    const engine::Vector2 average = sum / static_cast<float>(count);
    // While lookMin and lookMax keep their zero defaults, the clamp holds the lean at zero.
    lookAheadOffset = engine::Vector2(engine::Mathf::Clamp(average.x, lookMin.x, lookMax.x),
                                      engine::Mathf::Clamp(average.y, lookMin.y, lookMax.y));
}

void FollowCameraRig::RigStep() {
    engine::Transform* f = followed.get();
    engine::Transform* own = ownTransform ? ownTransform.get() : transform();
    if (!f) {
        engine::Debug::LogError("FollowCameraRig: nothing to follow; the camera stays.");
        return;
    }
    ComputeLookAhead();
    const engine::Vector3 fp = f->position();
    followPosition =
        engine::Vector3(fp.x + offset.x + lookAheadOffset.x, fp.y + offset.y + lookAheadOffset.y, own->position().z);
    if (intensity > 0.f) {
        const float r1 = engine::Random::Range(-intensity, intensity);
        const float r2 = engine::Random::Range(-intensity, intensity);
        const float r3 = engine::Random::Range(-intensity, intensity);
        const float r4 = engine::Random::Range(-intensity, intensity);
        own->setRotation(engine::Quaternion(baseRotation.x + r1 * 0.2f, baseRotation.y + r2 * 0.2f,
                                            baseRotation.z + r3 * 0.2f, baseRotation.w + r4 * 0.2f));
        intensity -= decay;
    } else if (shaking) {
        own->setRotation(baseRotation);
        shaking = false;
    }
    EaseStep();
}

void FollowCameraRig::EaseStep() {
    engine::Transform* own = ownTransform ? ownTransform.get() : transform();
    const engine::Vector3 p = own->position();
    // While nothing else moves the camera, easedPosition matches its x and y, so each step covers
    // a fixed share of the remaining gap: with factor 0.3, from 0 towards 10 it reaches 3, then
    // 5.1.
    easedPosition += (followPosition - p) * easeFactor;
    // The camera keeps its own depth; only x and y are eased.
    easedPosition.z = p.z;
    own->setPosition(easedPosition);
}

void FollowCameraTarget::Awake() { ownTransform = engine::Ref<engine::Transform>(transform()); }

void FollowCameraTarget::Start() { rig = FollowCameraRig::Instance; }

void FollowCameraTarget::Register() {
    ownTransform = engine::Ref<engine::Transform>(transform());
    if (!rig) rig = FollowCameraRig::Instance;
    FollowCameraRig* r = rig.get();
    if (!r) {
        engine::Debug::LogError(NoRigLog);
        return;
    }
    r->AddTarget(ownTransform.get());
}

void FollowCameraTarget::RegisterIfRig() {
    // Looked up here as well as in Start, because the first OnEnable comes before Start. A missing
    // rig is passed over silently, unlike in Register.
    if (!rig) rig = FollowCameraRig::Instance;
    if (FollowCameraRig* r = rig.get()) r->AddTarget(ownTransform ? ownTransform.get() : transform());
}

void FollowCameraTarget::Unregister() {
    if (!rig) rig = FollowCameraRig::Instance;
    if (FollowCameraRig* r = rig.get()) r->RemoveTarget(ownTransform ? ownTransform.get() : transform());
}

} // namespace lh::table_game
