// Rectangle layout: the local position is the stored pose, the anchored position is read from it.
#include "platform/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "platform/object/GameObject.h"

namespace engine {

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    GameObject* go = Create(std::move(name));
    go->AddComponent<RectTransform>();
    // The RectTransform is added first, and transform() is asked for only afterwards. The false
    // argument keeps the local pose instead of the world pose.
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

namespace {
// Records each rectangle before its children, the order in which KeepAnchoredPositions restores
// them. The walk stops at a child that is not a RectTransform, so rectangles below it are not
// recorded.
void CollectRects(RectTransform* rt, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    out.emplace_back(rt, rt->anchoredPosition());
    for (Transform* child : rt->children())
        if (auto* c = dynamic_cast<RectTransform*>(child)) CollectRects(c, out);
}
} // namespace

// Changing anchors, pivot or size moves the anchor points, while the stored pose is a local
// position. The anchored positions are therefore read for the whole subtree before the change and
// written back after it, which gives new local positions. Marking the layout in between makes the
// write-back use the new rectangles.
template <class F> void RectTransform::KeepAnchoredPositions(F change) {
    std::vector<std::pair<RectTransform*, Vector2>> kept;
    CollectRects(this, kept);
    change();
    MarkLayoutChanged();
    // Parents first: a child's anchor point depends on its parent's rectangle only.
    for (auto& [rt, anchored] : kept) rt->setAnchoredPosition(anchored);
}

void RectTransform::MarkLayoutChanged() {
    // Relies on a stale rectangle having only stale rectangles below it, joined by unbroken
    // RectTransform links; the walk can then end here.
    if (layoutStale_) return;
    layoutStale_ = true;
    for (Transform* child : children())
        if (auto* c = dynamic_cast<RectTransform*>(child)) c->MarkLayoutChanged();
}

void RectTransform::RefreshLayout() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    // Under a parent that is not a RectTransform, a default Rect stands in for the parent's
    // rectangle.
    parentRect_ = p ? p->rect() : Rect();
    const Rect& pr = parentRect_;
    const Vector2 size(pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y);
    // The rectangle is relative to the pivot, which is the local origin: a size of 100 by 40 with
    // a centred pivot starts at (-50, -20).
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    // The pivot picks the point between the two anchors: anchors at 0 and 1 with a pivot of 0.25
    // give 0.25 of the parent's size.
    const Vector2 anchor(anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                         anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y);
    anchorReference_ = Vector2(pr.x + pr.width * anchor.x, pr.y + pr.height * anchor.y);
    layoutStale_ = false;
}

Rect RectTransform::ParentRect() const {
    if (layoutStale_) RefreshLayout();
    return parentRect_;
}

void RectTransform::setAnchorMin(const Vector2& v) {
    KeepAnchoredPositions([&] { anchorMin_ = v; });
}
void RectTransform::setAnchorMax(const Vector2& v) {
    KeepAnchoredPositions([&] { anchorMax_ = v; });
}
void RectTransform::setPivot(const Vector2& v) {
    KeepAnchoredPositions([&] { pivot_ = v; });
}
void RectTransform::Resize(const Vector2& sizeDelta) {
    KeepAnchoredPositions([&] { sizeDelta_ = sizeDelta; });
}

// Only x and y are measured from the anchor point; z is the plain local z.
Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    return Vector3(a.x, a.y, localPosition().z);
}

void RectTransform::setAnchoredPosition3D(const Vector3& v) {
    Vector2 ref = AnchorReference();
    setLocalPosition(Vector3(ref.x + v.x, ref.y + v.y, v.z));
}

// The size delta is split around the anchored position by the pivot: at 0, with a delta of 100 and
// a pivot of 0.5, the offsets are -50 and 50.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2::one() - pivot_); }

// Moves the lower left corner and leaves offsetMax where it was. With a size delta of 100, pivot
// 0.5 and position 0, raising the offset from -50 to -30 gives position 10 and delta 80, so the
// upper offset stays 10 + 40 = 50.
void RectTransform::setOffsetMin(const Vector2& v) {
    Vector2 offset = v - offsetMin();
    Vector2 anchored = anchoredPosition() + offset * (Vector2::one() - pivot_);
    setSizeDelta(sizeDelta_ - offset);
    setAnchoredPosition(anchored);
}

// The mirror of setOffsetMin: the size grows by the offset and the position moves by the pivot's
// share of it, so offsetMin stays.
void RectTransform::setOffsetMax(const Vector2& v) {
    Vector2 offset = v - offsetMax();
    Vector2 anchored = anchoredPosition() + offset * pivot_;
    setSizeDelta(sizeDelta_ + offset);
    setAnchoredPosition(anchored);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Code that sizes its rectangles every frame calls this often: the two axes are spelt out.
    if (axis == Axis::Horizontal || axis == Axis::Vertical) {
        const Rect pr = ParentRect();
        Vector2 delta = sizeDelta_;
        // The anchors already supply part of the size, and the delta makes up the rest: a size of
        // 150 in a parent 200 wide with anchors at 0 and 1 needs a delta of -50.
        if (axis == Axis::Horizontal) delta.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
        else delta.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
        setSizeDelta(delta);
        return;
    }
    int i = static_cast<int>(axis);
    Rect pr = ParentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    Vector2 delta = sizeDelta_;
    delta[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchorValue = fromEnd ? 1.f : 0.f;
    Vector2 aMin = anchorMin_, aMax = anchorMax_, delta = sizeDelta_;
    aMin[axis] = anchorValue;
    aMax[axis] = anchorValue;
    delta[axis] = size;
    // Anchors and size change together, so the subtree's positions are saved and restored once and
    // not for each field.
    KeepAnchoredPositions([&] {
        anchorMin_ = aMin;
        anchorMax_ = aMax;
        sizeDelta_ = delta;
    });
    Vector2 anchored = anchoredPosition();
    // Measures from the chosen edge to the pivot, negative when counted back from the top or
    // right. With inset 10, size 40 and pivot 0.5, the left edge gives 30 and the top edge -30.
    // The other axis keeps its value, so calls for two axes can follow each other.
    anchored[axis] = fromEnd ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
    setAnchoredPosition(anchored);
}

// The order is lower left, upper left, upper right, lower right; GetWorldCorners keeps it.
void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    // Each corner is transformed on its own, so a rotated rectangle gives its true corners, not a
    // bounding box.
    for (auto& c : corners) c = TransformPoint(c);
}

} // namespace engine
