// Links inside a text label: set on the label as data (an id and a range of characters), never
// parsed from the shown text; a hit test maps a screen point to the link under it over a
// fixed-advance layout (each character half the font size wide, lines one font size high,
// wrapped at the rectangle's width and at line breaks).
#pragma once

#include <string>

#include "platform/math/Vector2.h"

namespace engine {

class Camera;
class TextLabel;

struct TextLinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex = 0; // in characters (code points) of the label's text
    int linkTextLength = 0;
};

// A label's links are TextLabel::linkInfo.
class TextLinks {
public:
    static constexpr float AdvanceFactor = 0.5f;

    // The index of the character under the point, or -1 (outside the text, or past a line's end).
    static int FindIntersectingCharacter(const TextLabel& label, const Vector2& screenPoint, const Camera* camera);
    // The index in the label's links of the first link holding that character, or -1.
    static int FindIntersectingLink(const TextLabel& label, const Vector2& screenPoint, const Camera* camera);
};

} // namespace engine
