/*
 * Keeps the line's points in one vector that setPositionCount alone resizes. The count must
 * therefore be set before points are written, because SetPosition and SetPositions only overwrite
 * existing ones.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"

namespace engine {

// Points below the new count keep their values; shrinking drops those at the end.
void LineRenderer::setPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds (" +
                        std::to_string(positionCount()) + " points)");
        return;
    }
    positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::setColorGradient(const Gradient& gradient) {
    colorGradient_ = gradient;
    // Copies taken now: writing startColor or endColor later does not change the gradient.
    startColor = gradient.Evaluate(0.f);
    endColor = gradient.Evaluate(1.f);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of bounds");
        return Vector3::zero();
    }
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // Five positions given to a line of three fill those three and the rest are ignored.
    size_t n = std::min(positions.size(), positions_.size());
    std::copy_n(positions.begin(), n, positions_.begin());
}

// Returns how many points were written; anything in out past that is untouched.
int LineRenderer::GetPositions(std::span<Vector3> out) const {
    size_t n = std::min(out.size(), positions_.size());
    std::copy_n(positions_.begin(), n, out.begin());
    return static_cast<int>(n);
}

Bounds LineRenderer::localBounds() const {
    if (positions_.empty()) return Bounds{};
    // Starts at the first point so the origin is not drawn in: points at x 2 and 4 give a box from
    // 2 to 4. Line widths are not counted.
    Bounds b(positions_[0], Vector3::zero());
    for (const Vector3& p : positions_) b.Encapsulate(p);
    return b;
}

} // namespace engine
