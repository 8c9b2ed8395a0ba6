// A UI picture drawn straight from a texture rectangle rather than from a sprite.
#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // Normalised texture coordinates of the part shown.
    Rect uvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace engine
