// The transform of UI objects: a rectangle placed by anchors in its parent's rectangle, a pivot and
// a size difference, as the engine's layout describes it.
#pragma once

#include <array>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    // Each setter keeps the stored values the others stand for (anchored position, size delta),
    // for this rectangle and for the children placed in it, as the engine's layout does.
    void setAnchorMin(const Vector2& v);
    void setAnchorMax(const Vector2& v);
    void setPivot(const Vector2& v);
    // The same size moves nothing: code that sets it every frame costs no walk of the children.
    void setSizeDelta(const Vector2& v) {
        if (v.x != sizeDelta_.x || v.y != sizeDelta_.y) Resize(v);
    }

    // The pivot's position relative to the anchors' reference point.
    // Inline: scroll views and lists read and move rectangles every frame.
    Vector2 anchoredPosition() const {
        const Vector2 ref = AnchorReference();
        return Vector2(localPosition().x - ref.x, localPosition().y - ref.y);
    }
    void setAnchoredPosition(const Vector2& v) {
        const Vector2 ref = AnchorReference();
        setLocalPosition(Vector3(ref.x + v.x, ref.y + v.y, localPosition().z));
    }
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vector3& v);

    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(const Vector2& v);
    void setOffsetMax(const Vector2& v);

    // In local space, relative to the pivot. A rectangle without a RectTransform parent is placed
    // in an empty parent rectangle, so its size is its size delta.
    Rect rect() const {
        if (layoutStale_) RefreshLayout();
        return rect_;
    }

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

protected:
    void OnParentChanged() override { MarkLayoutChanged(); }

private:
    Rect ParentRect() const;
    void Resize(const Vector2& sizeDelta);
    // The anchors' reference point in the parent's local space.
    Vector2 AnchorReference() const {
        if (layoutStale_) RefreshLayout();
        return anchorReference_;
    }
    // The rectangle and the anchors' reference point are kept until this rectangle's anchors,
    // pivot, size delta or parent change, or a rectangle above it changes: a change marks the
    // rectangles below, stopping where a mark already stands (below a marked one all are marked).
    void MarkLayoutChanged();
    void RefreshLayout() const;
    // Runs `change` and then puts this rectangle and every rectangle below it back at its
    // anchored position.
    template <class F> void KeepAnchoredPositions(F change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    mutable Rect rect_;
    mutable Rect parentRect_;
    mutable Vector2 anchorReference_;
    mutable bool layoutStale_ = true;
};

} // namespace engine
