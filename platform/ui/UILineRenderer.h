// The UI kit's line graphic: a polyline through points in its own rectangle's space (with the line
// placed at its parent's origin, the parent's canvas space). Headless, a redraw is counted.
#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"

namespace engine {

class UILineRenderer : public Graphic {
public:
    std::vector<Vector2> Points;
    float LineThickness = 2.f;

    // Asks for the line to be drawn again from its points; a change of Points shows only after it.
    void SetAllDirty() { ++redrawCount_; }
    int redrawCount() const { return redrawCount_; }

    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

private:
    int redrawCount_ = 0;
};

} // namespace engine
