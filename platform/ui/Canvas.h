// The root of a UI tree: how it is drawn (render mode), its sort order and scale. Headless, it keeps
// these values for the code that reads them.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public MonoBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.f;
    // Stands in for the camera of screen-space-camera and world-space canvases until cameras exist.
    Ref<Behaviour> worldCamera;

    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float v) { scaleFactor_ = v > 0.f ? v : scaleFactor_; }

    // The topmost canvas above (or this one): the one whose settings apply to the whole tree.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }

    // Layout is computed on read here, so there is nothing to flush.
    static void ForceUpdateCanvases() {}

private:
    float scaleFactor_ = 1.f;
};

} // namespace engine
