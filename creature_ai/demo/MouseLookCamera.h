// Turns the first-person camera (and, when given, the character body for the yaw) from smoothed,
// clamped raw mouse movement.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh::creatures {

class MouseLookCamera : public engine::MonoBehaviour {
public:
    engine::Vector2 mouseAbsolute; // accumulated degrees: x yaw, y pitch
    engine::Vector2 smoothMouse;   // smoothed delta of the last frame
    bool lookOnlyWithRightButton = false;
    // Total ranges; 360 or more leaves that axis unclamped.
    engine::Vector2 clampInDegrees{360.f, 180.f};
    engine::Vector2 sensitivity{2.f, 2.f};
    engine::Vector2 smoothing{3.f, 3.f};
    engine::Vector2 targetDirection;          // start euler (x, y) of the camera's local rotation
    engine::Vector2 targetCharacterDirection; // start euler (x, y) of the body
    engine::Ref<engine::GameObject> characterBody;

    void Start() override;
    void Update() override;
};

} // namespace lh::creatures
