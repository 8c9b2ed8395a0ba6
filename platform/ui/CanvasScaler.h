// How a canvas scales with the screen: its reference resolution and how much the width or the
// height decides (0 width, 1 height). Headless, it keeps its settings for the code that sets them.
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"

namespace engine {

class CanvasScaler : public MonoBehaviour {
public:
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800.f, 600.f};
    float matchWidthOrHeight = 0.f;
};

} // namespace engine
