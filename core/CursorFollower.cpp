/*
 * Turns the pointer's distance from the base into a knob position and a stick reading, once per
 * frame while the knob exists.
 */
#include "core/CursorFollower.h"

#include "platform/input/Input.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void CursorFollower::Awake() {
    // Registered before the object is switched off, so Instance is set on other platforms too.
    Instance = this;
    if (!IsMobilePlatform()) gameObject()->SetActive(false);
}

void CursorFollower::Update() {
    engine::Component* knob = Knob.get();
    if (!knob) return;
    engine::Vector3 offset{0.f, 0.f, 0.f};
    if (Pressed && Base) {
        engine::InputVector3 pointer = engine::Input::mousePosition();
        offset = engine::Vector3(pointer.x, pointer.y, 0.f) - Base->position();
        // Limits the length but keeps the direction. With radius 80, an offset of (120, 160) is
        // 200 long and becomes (48, 64), which gives an output of (0.6, 1).
        if (offset.magnitude() > Radius) offset = offset.normalized() * Radius;
    }
    knob->transform()->setLocalPosition(offset);
    float forward = offset.y > 0.f ? 1.f : (offset.y < 0.f ? -1.f : 0.f);
    Output = engine::Vector2(Radius != 0.f ? offset.x / Radius : 0.f, forward);
}

} // namespace lh
