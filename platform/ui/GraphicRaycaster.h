// Hits the graphics of its canvas under a pointer: rectangles that contain the point, that take
// raycasts (raycastTarget, canvas groups) and that are drawn (active, enabled), topmost first.
#pragma once

#include <vector>

#include "platform/ui/BaseRaycaster.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public BaseRaycaster {
public:
    // Graphics turned away from the camera are skipped.
    bool ignoreReversedGraphics = true;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    // Null for overlays and for camera canvases without a camera; otherwise the canvas's camera
    // or, for a world-space canvas without one, the main camera.
    Camera* eventCamera() const override;
    // Overlay canvases rank by sort order and then by drawing order; camera and world canvases by
    // their camera.
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    BaseRaycaster* rootRaycaster() const override;

    Canvas* canvas() const;
};

} // namespace engine
