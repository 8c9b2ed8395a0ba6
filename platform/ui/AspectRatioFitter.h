// Keeps a rectangle at an aspect ratio by one of the engine's modes. Headless, it keeps its mode
// and ratio for the code that sets them; nothing is laid out from them.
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
};

} // namespace engine
