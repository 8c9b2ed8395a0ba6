// Hits the 3D colliders under a pointer through the camera on the same object, nearest first, so
// world objects take the same pointer events (press, click, drag, drop) as UI graphics.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/BaseRaycaster.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
public:
    // Layers the rays may hit, together with the camera's culling mask.
    int32_t eventMask = -1;
    // 0: every hit; otherwise at most this many, nearest first.
    int maxRayIntersections = 0;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* eventCamera() const override;
    int32_t finalEventMask() const;
};

} // namespace engine
