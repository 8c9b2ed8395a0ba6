// What the input module knows about one pointer, handed to every pointer handler: where it is,
// where it was pressed, what it presses, drags and hovers, and what the last raycast hit.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class Camera;

class PointerEventData {
public:
    enum class InputButton : int { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}

    int pointerId = -1;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    InputButton button = InputButton::Left;

    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;    // the object that took the press (a down or click handler)
    Ref<GameObject> rawPointerPress; // the object the press hit, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    // The entered object and its parents up to the last common root, in the order they were entered.
    std::vector<Ref<GameObject>> hovered;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0.f;
    bool useDragThreshold = true;
    bool dragging = false;

    // A handler may mark the event used; the module clears the mark each frame.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

    EventSystem* eventSystem() const { return eventSystem_.get(); }
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.f; }

    std::string ToString() const;

private:
    Ref<EventSystem> eventSystem_;
    bool used_ = false;
};

} // namespace engine
