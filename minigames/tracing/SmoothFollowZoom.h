// Eases its object (x and y) towards a target transform or a fixed point, optionally flipping its
// scale to face the way it moves, and reports every frame that ends arrived.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace lh {

class SmoothFollowZoom : public engine::MonoBehaviour {
public:
    bool following = false;
    engine::Ref<engine::Transform> followTarget;
    engine::Vector2 fixedPosition{0, 0};
    float followSpeed = 1.f;
    int easing = 0;     // 0 linear, 1 smoothstep, 2 constant speed; any other value is linear
    int targetMode = 0; // 0 follows followTarget, any other value fixedPosition
    engine::Vector2 offset{0, 0};
    bool followX = true;
    bool followY = true;
    bool faceMovement = false;
    bool continueAfterArrival = false;
    bool arrived = false;
    engine::Vector2 lastTestPosition{0, 0};
    float arrivalDistance = 0.01f;
    engine::UnityEvent<> onArrived;

    void Awake() override { ResetArrival(); }
    void Update() override;

    void ResetArrival();
    void Begin() { following = true; }
    void Stop();
    // One axis of one frame's easing.
    float Step(float from, float to) const;
    bool IsArrived();
    float GetArrivalThreshold() const { return offset.magnitude() + arrivalDistance; }

private:
    bool FollowsTransform() const { return targetMode == 0; }
    // +1 while the object's scale x is not negative.
    float FacingSign() const;
    engine::Vector2 Goal() const;
};

} // namespace lh
