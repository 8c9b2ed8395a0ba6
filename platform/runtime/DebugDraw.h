// The engine's Debug.DrawLine: lines for the editor's view. Nothing is drawn headless; the lines are
// recorded until the runtime resets, for tests to read.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {

struct DebugLine {
    Vector3 start, end;
    Color color;
    float duration;
};

class DebugDraw {
public:
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color = Color(1, 1, 1, 1),
                         float duration = 0.f);
    static const std::vector<DebugLine>& Lines();
    static void ClearLines();
};

} // namespace engine
