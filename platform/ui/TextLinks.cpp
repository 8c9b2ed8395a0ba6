// The fixed-advance hit test of a label's links.
#include "platform/ui/TextLinks.h"

#include <algorithm>
#include <cmath>

#include "platform/json/Utf8.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/TextLabel.h"

namespace engine {

// Maps a screen point to a character and then to a link, without any real glyph widths.
// FindIntersectingCharacter turns the point into a column and line of a fixed grid, then walks the
// text, wrapping as it goes, until it reaches that cell. FindIntersectingLink looks the resulting
// index up in the label's link ranges.
int TextLinks::FindIntersectingCharacter(const TextLabel& label, const Vector2& screenPoint, const Camera* camera) {
    const auto* rect = dynamic_cast<const RectTransform*>(label.gameObject()->transform());
    if (!rect || label.fontSize <= 0.f) return -1;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return -1;
    const Rect box = rect->rect();
    const float x = local.x - box.x;
    // Local y grows upwards while lines are counted downwards, so the distance is taken from the
    // top edge.
    const float yFromTop = box.y + box.height - local.y;
    if (x < 0.f || x >= box.width || yFromTop < 0.f || yFromTop >= box.height) return -1;

    const float advance = label.fontSize * AdvanceFactor;
    // At least one character fits, however narrow the box. With font size 20 and a width of 105
    // the advance is 10 and a line holds 10; a point at x 104 falls in column 10, which no line
    // fills, and gives -1.
    const int perLine = std::max(1, static_cast<int>(std::floor(box.width / advance)));
    const int column = static_cast<int>(std::floor(x / advance));
    const int line = static_cast<int>(std::floor(yFromTop / label.fontSize));

    const std::string& text = label.text();
    int index = 0;
    int atLine = 0;
    int atColumn = 0;
    for (size_t i = 0; i < text.size(); ++index) {
        // The minimum of 1 keeps the walk moving, so the loop ends on any bytes.
        const size_t length = std::max<size_t>(1, Utf8::SequenceLength(text, i));
        if (text[i] == '\n') {
            ++atLine;
            atColumn = 0;
        } else {
            // Wraps only when a further character arrives, so a line break right after a full line
            // does not add an empty line.
            if (atColumn == perLine) {
                ++atLine;
                atColumn = 0;
            }
            if (atLine == line && atColumn == column) return index;
            ++atColumn;
        }
        // The walk has passed the wanted line, so the point lay beyond that line's last character.
        if (atLine > line) return -1;
        i += length;
    }
    return -1;
}

int TextLinks::FindIntersectingLink(const TextLabel& label, const Vector2& screenPoint, const Camera* camera) {
    const int character = FindIntersectingCharacter(label, screenPoint, camera);
    if (character < 0) return -1;
    for (size_t i = 0; i < label.linkInfo.size(); ++i) {
        const TextLinkInfo& link = label.linkInfo[i];
        // The end is exclusive: a link starting at 3 with length 2 holds characters 3 and 4.
        if (character >= link.linkTextfirstCharacterIndex &&
            character < link.linkTextfirstCharacterIndex + link.linkTextLength)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace engine
