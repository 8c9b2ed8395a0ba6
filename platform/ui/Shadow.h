// The UI shadow effect: a copy of its graphic drawn offset and tinted behind it.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"

namespace engine {

class Shadow : public MonoBehaviour {
public:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance{1.f, -1.f};
    bool useGraphicAlpha = true;
};

} // namespace engine
