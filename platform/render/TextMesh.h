// A text drawn in the 3D world (not on a canvas): its string, colour, size and anchor.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    Color color{1.f, 1.f, 1.f, 1.f};
    int fontSize = 0; // 0 = the font's own size
    float characterSize = 1.f;
    TextAnchor anchor = TextAnchor::UpperLeft;
};

} // namespace engine
