// The root of a UI tree: how it is drawn (render mode), its sort order and scale. A root canvas in a
// screen space mode places its own rectangle over the screen (overlay: world units are pixels) or
// in front of its camera at the plane distance, as the engine drives it.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"

namespace engine {

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public MonoBehaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100.f;
    // Sprite pixels per world unit that the canvas's own unit stands for (sliced borders scale by it).
    float referencePixelsPerUnit = 100.f;
    // The camera of screen-space-camera and world-space canvases; a camera canvas without one
    // behaves as an overlay.
    Ref<Camera> worldCamera;

    float scaleFactor() const { return scaleFactor_; }
    // Zero or less is ignored; a new value lays the canvas out again at once.
    void setScaleFactor(float v);

    // The topmost canvas above (or this one): the one whose settings apply to the whole tree.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }

    // Places every root screen-space canvas over the screen or before its camera again (the
    // event system does this each frame before its raycasts; layout below is computed on read).
    static void ForceUpdateCanvases();
    // The same for this canvas only; nothing for world-space and nested canvases.
    void UpdateScreenLayout();

    void OnEnable() override;

private:
    float scaleFactor_ = 1.f;
};

} // namespace engine
