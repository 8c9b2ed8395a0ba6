// A drop shadow drawn behind a graphic, offset by its effect distance.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/object/Component.h"

namespace engine {

class Shadow : public Behaviour {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    bool useGraphicAlpha = true;

    Vector2 effectDistance() const { return effectDistance_; }
    void setEffectDistance(Vector2 value) { effectDistance_ = value; }

private:
    Vector2 effectDistance_{1.f, -1.f};
};

} // namespace engine
