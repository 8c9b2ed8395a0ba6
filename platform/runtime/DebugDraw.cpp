/*
 * Appends lines to a single list that callers read in place and that a clear or a runtime reset
 * empties.
 */
#include "platform/runtime/DebugDraw.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {
// Built on first use, so it is ready even during static initialisation.
std::vector<DebugLine>& Recorded() {
    static std::vector<DebugLine> lines;
    return lines;
}
const ResetWithRuntime linesReset{[] { Recorded().clear(); }};
} // namespace

void DebugDraw::DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration) {
    Recorded().push_back(DebugLine{start, end, color, duration});
}

const std::vector<DebugLine>& DebugDraw::Lines() { return Recorded(); }

void DebugDraw::ClearLines() { Recorded().clear(); }

} // namespace engine
