// The creature's movement, turning and ground alignment.
#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace lh::creatures {

// alignSpeed, turnAngleThreshold and the two root motion speeds each have Idle and Combat versions
// beside the plain field, so a change to one of them usually concerns all three fields.
struct CreatureMovementSettings {
    int32_t movementMode = 1; // 0 root motion, 1 agent-driven
    int32_t movementAnimationStyle = 1;
    int32_t surfaceAlignment = 0;
    engine::Vector3 surfaceNormal;
    int32_t maxTiltAngle = 25;
    float maxTiltComponent = 0.f;
    engine::Quaternion alignedRotation;
    float alignInterval = 0.1f;
    float alignTimer = 0.f;
    int32_t alignQuality = 1;
    // Starts at 0, unlike its Idle and Combat versions at 15 and 25, so the plain field holds no
    // usable speed until it is assigned.
    int32_t alignSpeed = 0;
    int32_t alignSpeedIdle = 15;
    int32_t alignSpeedCombat = 25;
    int32_t turnAngleThreshold = 0;
    int32_t turnAngleThresholdIdle = 25;
    int32_t turnAngleThresholdCombat = 10;
    int32_t combatTurnSpeed = 120;
    int32_t turnSpeed = 100;
    float destinationAngle = 0.f;
    engine::Vector3 destinationDirection;
    float destinationAngleTimer = 0.f;
    bool turningToDestination = false;
    float turnInPlaceAngle = 30.f;
    bool turningInPlace = false;
    float walkSpeed = 2.f;
    float runSpeed = 5.f;
    float speedIncreaseRate = 1.f;
    float speedDecreaseRate = 0.5f;
    // This field and its Idle and Combat versions all start at 1, so switching between them
    // changes nothing until one is tuned.
    float rootMotionWalkSpeed = 1.f;
    float rootMotionRunSpeed = 1.f;
    float rootMotionWalkSpeedIdle = 1.f;
    float rootMotionRunSpeedIdle = 1.f;
    float rootMotionWalkSpeedCombat = 1.f;
    float rootMotionRunSpeedCombat = 1.f;
    float directionDampTime = 0.25f;
};

} // namespace lh::creatures
