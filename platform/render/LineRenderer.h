// A line through a list of points with widths and a colour gradient; headless it keeps the data.
#pragma once

#include <span>
#include <vector>

#include "platform/anim/Gradient.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Growing adds points at the origin; negative counts read as 0.
    void setPositionCount(int count);
    // An index outside 0..positionCount-1 logs an error and changes nothing.
    void SetPosition(int index, const Vector3& position);
    // Out of range: an error and the zero vector.
    Vector3 GetPosition(int index) const;
    // Fills the first min(count, positionCount) points; the count stays as it is.
    void SetPositions(std::span<const Vector3> positions);
    int GetPositions(std::span<Vector3> out) const;
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth = 1.f;
    float endWidth = 1.f;
    float widthMultiplier = 1.f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // The colour along the line; setting it also sets startColor and endColor to its two ends.
    const Gradient& colorGradient() const { return colorGradient_; }
    void setColorGradient(const Gradient& gradient);
    bool useWorldSpace = true;
    bool loop = false;

    Bounds localBounds() const override;
    // World-space points are their own bounds; local ones go through the transform.
    Bounds bounds() const override { return useWorldSpace ? localBounds() : Renderer::bounds(); }

private:
    std::vector<Vector3> positions_;
    Gradient colorGradient_;
};

} // namespace engine
