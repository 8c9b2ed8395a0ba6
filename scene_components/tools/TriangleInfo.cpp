// The altitude split of a triangle.
#include "scene_components/tools/TriangleInfo.h"

#include <cmath>
#include <utility>

namespace lh {

void TriangleInfo::PointTriangleDistance() {
    const float ab = (b - a).magnitude();
    const float ac = (c - a).magnitude();
    const float bc = (c - b).magnitude();
    // If AC is longest, swapping b and c makes it AB; if BC is, swapping a and c does. Lengths AB
    // 3, AC 4, BC 5 become 5, 4, 3.
    if (ac > ab && ac > bc) std::swap(b, c);
    else if (ab < bc) std::swap(a, c);
    edgeAB = b - a;
    edgeAC = c - a;
    edgeBC = c - b;
    lengthAB = edgeAB.magnitude();
    lengthAC = edgeAC.magnitude();
    lengthBC = edgeBC.magnitude();
    // Heron's formula: 5, 4, 3 give s = 6, area 6, height 2.4, footDistance 3.2 and remainder 1.8.
    const float s = (lengthAB + lengthAC + lengthBC) / 2.f;
    area = std::sqrt(s * (s - lengthAB) * (s - lengthAC) * (s - lengthBC));
    height = 2.f * area / lengthAB;
    footDistance = std::sqrt(lengthAC * lengthAC - height * height);
    remainder = lengthAB - footDistance;
    foot = a + edgeAB * (footDistance / lengthAB);
}

} // namespace lh
