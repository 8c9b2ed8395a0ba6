// A UI picture drawn straight from a texture rectangle rather than from a sprite.
#pragma once

#include <memory>

#include "platform/math/Rect.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    // Any texture: a CPU texture or a render target.
    std::shared_ptr<Texture> texture;
    // Normalised texture coordinates of the part shown.
    Rect uvRect{0.f, 0.f, 1.f, 1.f};
};

} // namespace engine
