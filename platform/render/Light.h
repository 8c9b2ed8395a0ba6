// A light source; headless it keeps its settings for the effects that drive them.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace engine {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;
};

} // namespace engine
