// A 2D camera rig for the table-game scenes: keeps the camera on a followed transform plus an
// offset, leans towards registered targets nearby (within a rectangle), eases its position every
// physics step and can shake its rotation like the match camera.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh::table_game {

class FollowCameraRig : public engine::MonoBehaviour {
public:
    static constexpr std::string_view EmptyTargetError = "FollowCameraRig: a target to follow must not be empty.";

    engine::Ref<engine::Transform> followed;
    bool shaking = false;
    bool claimInstance = false;
    engine::Vector2 lookMin{0, 0};
    engine::Vector2 lookMax{0, 0};
    engine::Ref<engine::Transform> ownTransform;
    engine::Vector3 offset{0, 0, 0};
    engine::Vector3 followPosition{0, 0, 0};
    std::vector<engine::Ref<engine::Transform>> targets;
    engine::Vector2 lookAheadOffset{0, 0};
    bool useTargets = true;
    // 0 or less gives no look-ahead.
    float influenceRadius = 10.f;
    engine::Quaternion baseRotation = engine::Quaternion::identity();
    float decay = 0.f;
    float intensity = 0.f;
    engine::Vector3 easedPosition{0, 0, 0};
    float easeFactor = 0.3f;

    static inline engine::Ref<FollowCameraRig> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // The start-up runs as the rig wakes, so targets enabled with it find it.
    void Awake() override;
    void FixedUpdate() override { RigStep(); }

    // An empty transform raises the engine's error.
    void AddTarget(engine::Transform* t);
    void RemoveTarget(engine::Transform* t);
    void SetOffset(const engine::Vector3& value) { offset = value; }
    void SetOffset(const engine::Vector2& value) { offset = engine::Vector3(value.x, value.y, 0.f); }
    // Dropped while a shake runs.
    void Shake(float amplitude, float duration);
    void ShakeCamera(float amplitude, float duration) { Shake(amplitude, duration); }
    // Puts the camera on the followed point at once; the eased position stays as it was.
    void SnapToFollow();
    void ComputeLookAhead();
    void RigStep();
    // The ease towards the last follow position alone; no engine message runs it.
    void EaseStep();
};

// Registers its object with the scene's rig while enabled.
class FollowCameraTarget : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoRigLog = "FollowCameraTarget: the scene has no camera rig to register with.";

    engine::Ref<FollowCameraRig> rig;
    engine::Ref<engine::Transform> ownTransform;

    void Awake() override;
    void Start() override;
    void OnEnable() override { RegisterIfRig(); }
    void OnDisable() override { Unregister(); }

    // Without a rig: an error, and nothing else.
    void Register();
    void RegisterIfRig();
    void Unregister();
};

} // namespace lh::table_game
