// A triangle split by the altitude on its longest edge: reordered corners, edges, lengths, area,
// height and the altitude's foot.
#pragma once

#include "platform/math/Vector3.h"

namespace lh {

struct TriangleInfo {
    engine::Vector3 a, b, c;
    engine::Vector3 edgeAB, edgeAC, edgeBC;
    engine::Vector3 foot;
    float lengthAB = 0.f, lengthAC = 0.f, lengthBC = 0.f;
    float area = 0.f, height = 0.f;
    float footDistance = 0.f, remainder = 0.f;

    // From `a`, `b`, `c`: first reorders them so a-b is the longest edge (equal lengths keep the
    // order), then fills every other field. A degenerate triangle may give NaN, as sqrt does.
    void PointTriangleDistance();
};

} // namespace lh
