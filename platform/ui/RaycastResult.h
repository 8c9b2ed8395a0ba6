// One hit of a pointer raycast: the object hit, the raycaster that found it and the keys the event
// system sorts hits by.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace engine {

class BaseRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.f;
    float index = 0.f; // the place in its raycaster's list
    int depth = 0;     // draw order inside the canvas tree: higher is drawn later, on top
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};
    int displayIndex = 0;

    bool isValid() const { return module && gameObject; }
    void Clear() { *this = RaycastResult{}; }
};

} // namespace engine
