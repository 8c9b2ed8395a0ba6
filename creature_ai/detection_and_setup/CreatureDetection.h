// The creature's detection component: scans, classifies and chooses targets, tests sight, and keeps
// the state of the head look-at and the line of attack.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/anim/IAnimatorIKReceiver.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Collider;
class Transform;
} // namespace engine

namespace lh::creatures {

class CreatureAiSystem;

class CreatureDetection : public engine::MonoBehaviour, public engine::IAnimatorIKReceiver {
public:
    float lookDropAtRange = 0.f; // the set-up stores minus lookHeightAtRange
    engine::Ref<engine::Transform> previousLookTarget;
    bool randomTargetPending = false;
    engine::Ref<CreatureAiSystem> system;
    bool avoidingObstacle = false;
    float avoidanceTimer = 0.f;
    float avoidanceDuration = 1.25f;
    engine::Vector3 toTarget;
    engine::Ref<engine::GameObject> lastObstruction;
    engine::Color lineOfAttackColor{1.f, 1.f, 1.f, 1.f};
    float lookBlendTimer = 0.f;
    float lookBlend = 0.f;
    float lookDelay = 0.f;
    float lastLookHeight = 0.f;
    int32_t playerNoticeReady = 1;
    bool playerInRange = false;
    float playerAbsentTime = 0.f;
    bool playerNoticedOnce = false;
    bool lookBlending = false;
    float scanTimer = 0.f;

    // Targeting (CreatureDetection.cpp).
    void Awake() override;
    // The scan timer runs in Update, the look-at in LateUpdate, before the animator's next IK pass.
    void Update() override { UpdateScanTimer(); }
    void LateUpdate() override { UpdateLookAt(); }
    void UpdateScanTimer();
    void PeriodicScan();
    void UpdateHealthBarProximity();
    void SearchForTarget();
    void EvaluateDetectedObject(engine::GameObject* found);
    // Classifies the target and restarts the look timers; currentTarget is the caller's.
    void RecordTarget(engine::Transform* target, bool forceCreatureTarget);
    void ChangeTarget(engine::Transform* target);
    void EngageSightedTarget(engine::Transform* sighted);
    void CheckLineOfSight();
    void ArmRandomTarget() { randomTargetPending = true; }

    // Line of attack and the obstacle probe (CreatureDetectionLineOfAttack.cpp).
    void UpdateLineOfAttack();
    void AvoidObstacleAhead();

    // Look-at and head IK (CreatureDetectionLookAt.cpp).
    void UpdateLookAt();
    void OnAnimatorIK(int layerIndex) override;

    // The names random selection invokes.
    static constexpr std::string_view ArmRandomTargetCall = "ArmRandomTarget";
    static constexpr std::string_view SearchForTargetCall = "SearchForTarget";

    // The three hostility tests against this creature's relations.
    bool IsHostileCreature(const CreatureAiSystem& other) const;
    bool IsHostilePlayer() const;
    bool IsHostileOther(const engine::GameObject& object) const;

private:
    // Stores the kind (and creature system) of a hostile object; leaves both as they are otherwise.
    void Classify(engine::GameObject* object, bool forceCreatureTarget);
    void StepLookWeight(float toward);
    void RecordObstruction(engine::GameObject* obstruction);
    float LookDrop(const engine::Vector3& point) const;

    // One reused buffer per query kind: a search may run inside the scan's walk.
    std::vector<engine::Collider*> scanBuffer_;
    std::vector<engine::Collider*> searchBuffer_;
    std::vector<engine::Ref<engine::Transform>> sightSnapshot_;
    std::vector<engine::Ref<engine::GameObject>> candidateSnapshot_;
};

} // namespace lh::creatures
