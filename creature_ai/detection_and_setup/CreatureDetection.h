// The creature's detection component: scans, classifies and chooses targets, tests sight, and keeps
// the state of the head look-at and the line of attack.
#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Transform;
}

namespace lh::creatures {

class CreatureAiSystem;

class CreatureDetection : public engine::MonoBehaviour {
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
};

} // namespace lh::creatures
