// Keeps a rectangle at an aspect ratio by one of the engine's modes. Headless, envelope-parent
// (mode 4) is laid out: the rectangle covers its parent at the ratio, centred; the other modes
// keep their settings for the code that sets them and lay nothing out.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"

namespace engine {

class AspectRatioFitter : public MonoBehaviour {
public:
    // The engine's numbers.
    enum class AspectMode : int32_t {
        None = 0,
        WidthControlsHeight = 1,
        HeightControlsWidth = 2,
        FitInParent = 3,
        EnvelopeParent = 4
    };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.f;

    // Laid out when enabled and again after every frame's updates, so a mode set after adding the
    // fitter, or a parent that changed size, shows by the frame's end.
    void OnEnable() override { UpdateRect(); }
    void LateUpdate() override { UpdateRect(); }
    // Lays the rectangle out now; nothing without a RectTransform, or with a ratio that is not positive.
    void UpdateRect();
};

} // namespace engine
