// The scroll view's bounds, clamping, elastic return, inertia, drags and scroll bars.
#include "platform/ui/ScrollRect.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {
// How far an elastic content goes for a pull of `overStretching`: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    // The result nears viewSize but does not reach it. In a view of 100, a pull of 100 gives (1 -
    // 1 / 1.55) * 100, about 35.5, and a pull of 1000 gives about 84.6. Sign puts back the
    // direction that fabs removed.
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * Mathf::Sign(overStretching);
}
// std::fmin and std::fmax without the library call when the two differ (equal values and NaNs
// still go through it): the bounds are measured every frame the content moves.
float Lower(float a, float b) { return a < b ? a : b < a ? b : std::fmin(a, b); }
float Higher(float a, float b) { return a > b ? a : b > a ? b : std::fmax(a, b); }
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    // A cached null is a valid answer too: it means this object's transform is no rectangle.
    // viewCastFrom_ starts as null, so the first call goes on to the cast.
    if (viewCastFrom_ && viewCastReplacements_ == Transform::replacements()) return viewCast_;
    Transform* t = transform();
    viewCastReplacements_ = Transform::replacements();
    // When the replacement count has moved but this object's transform is still the same one, only
    // the count is refreshed and the old cast stays.
    if (t != viewCastFrom_) {
        viewCastFrom_ = t;
        viewCast_ = dynamic_cast<RectTransform*>(t);
    }
    return viewCast_;
}

void ScrollRect::Listen(Scrollbar* bar, int axis, bool add) {
    if (!bar) return;
    // Adding and removing build the listener from the same object and method, so a removal names
    // exactly what the addition registered. The axis must therefore match between the two calls.
    Action<float> listener = axis == 0 ? Action<float>(this, &ScrollRect::OnHorizontalScrollbar)
                                       : Action<float>(this, &ScrollRect::OnVerticalScrollbar);
    if (add) bar->onValueChanged.AddListener(listener);
    else bar->onValueChanged.RemoveListener(listener);
}

void ScrollRect::setHorizontalScrollbar(Scrollbar* bar) {
    // The old bar is released before the field is overwritten, while it can still be reached.
    // Before the view is enabled no listener is touched, because OnEnable adds them; doing both
    // would register the bar twice.
    if (enableCalled()) Listen(horizontalScrollbar_.get(), 0, false);
    horizontalScrollbar_ = bar;
    if (enableCalled()) Listen(bar, 0, true);
}

void ScrollRect::setVerticalScrollbar(Scrollbar* bar) {
    if (enableCalled()) Listen(verticalScrollbar_.get(), 1, false);
    verticalScrollbar_ = bar;
    if (enableCalled()) Listen(bar, 1, true);
}

void ScrollRect::OnEnable() {
    Listen(horizontalScrollbar_.get(), 0, true);
    Listen(verticalScrollbar_.get(), 1, true);
    // Rebuild is virtual, so a derived view's own layout step also runs on enable.
    Rebuild();
}

void ScrollRect::OnDisable() {
    Listen(horizontalScrollbar_.get(), 0, false);
    Listen(verticalScrollbar_.get(), 1, false);
    // A drag cut off here does not resume after a new enable: OnDrag ignores events until
    // OnBeginDrag sets the flag again. Clearing the velocity likewise keeps old inertia from
    // carrying on.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = Vector2::zero();
}

ScrollRect::Bounds2 ScrollRect::ViewBounds(const RectTransform* view) {
    if (!view) return {};
    const Rect r = view->rect();
    // The corners are relative to the viewport's pivot: a 200 by 100 viewport with a centred pivot
    // gives (-100, -50) to (100, 50).
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

namespace {
// Min and max corners, returned in registers: the late update keeps its boxes out of memory, where
// reading a box back whole after writing it in parts would wait for the writes.
struct Box {
    Vector2 min, max;
};

// The content's corners through the world, for a content not straight under its viewport or turned.
[[gnu::noinline]] Box CornerBounds(const RectTransform* c, const RectTransform* view) {
    std::array<Vector3, 4> corners;
    c->GetWorldCorners(corners);
    // The box starts inside out, so the first corner replaces both ends.
    Vector2 min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 max = {-min.x, -min.y};
    for (const Vector3& world : corners) {
        // Each world corner is brought back into the viewport's space. For a turned content the
        // result is the upright box around its corners, larger than the content itself.
        Vector3 p = view->InverseTransformPoint(world);
        min = {std::fmin(min.x, p.x), std::fmin(min.y, p.y)};
        max = {std::fmax(max.x, p.x), std::fmax(max.y, p.y)};
    }
    return {min, max};
}

// The content's box in the viewport's space, grown to the viewport's size: inlined into the late
// update, which measures it every frame the content moves.
[[gnu::always_inline]] inline Box ContentBox(const RectTransform* c, const RectTransform* view, Vector2 viewSize) {
    Vector2 min, max;
    // Under these two conditions the content's space differs from the viewport's only by an offset
    // and a scale, so the edges follow from plain arithmetic. Drop either condition and the short
    // path would give a wrong box.
    if (c->parent() == view && c->localRotation() == Quaternion::identity()) {
        // The usual set-up, the content straight under the viewport: no matrices needed.
        const Rect r = c->rect();
        const Vector3 at = c->localPosition(), scale = c->localScale();
        // With the content at x = 10, edges at -50 and 50 and a scale of 2, this gives -90 and
        // 110. A negative scale swaps the two ends, which is why the lower and the higher are
        // picked afterwards.
        const float x0 = at.x + r.xMin() * scale.x, x1 = at.x + r.xMax() * scale.x;
        const float y0 = at.y + r.yMin() * scale.y, y1 = at.y + r.yMax() * scale.y;
        min = {Lower(x0, x1), Lower(y0, y1)};
        max = {Higher(x0, x1), Higher(y0, y1)};
    } else {
        const Box corners = CornerBounds(c, view);
        min = corners.min;
        max = corners.max;
    }
    // A content smaller than the viewport counts as the viewport's size, grown around its pivot,
    // so it rests where its pivot puts it instead of rattling inside the viewport.
    Vector2 size = {max.x - min.x, max.y - min.y};
    Vector2 center = {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const Vector2 pivot = c->pivot();
    auto grow = [](float view, float pivotAt, float& extent, float& middle) {
        const float excess = view - extent;
        if (excess <= 0.f) return;
        // For a view of 100 and a content from -30 to 30 with its pivot at 1, the excess is 40 and
        // the middle moves to -20. The box becomes -70 to 30: the edge at the pivot stays and the
        // other one moves out. A pivot of 0.5 grows both sides alike.
        middle -= excess * (pivotAt - 0.5f);
        extent = view;
    };
    grow(viewSize.x, pivot.x, size.x, center.x);
    grow(viewSize.y, pivot.y, size.y, center.y);
    return {{center.x - size.x * 0.5f, center.y - size.y * 0.5f}, {center.x + size.x * 0.5f, center.y + size.y * 0.5f}};
}
} // namespace

ScrollRect::Bounds2 ScrollRect::ContentBounds(const RectTransform* c, const RectTransform* view,
                                              const Bounds2& viewBounds) {
    // Without a content or a viewport the box is empty at the origin.
    if (!c || !view) return {};
    const Box box = ContentBox(c, view, viewBounds.size());
    return {box.min, box.max};
}

Vector2 ScrollRect::CalculateOffset(const Bounds2& view, const Bounds2& bounds, const Vector2& delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    if (horizontal) {
        // With a view of 0 to 100 and a content of 0 to 300, a delta of 20 leaves a gap at the
        // left and gives -20, while a delta of -250 puts the right edge at 50 and gives 50. The
        // 0.001 margin keeps rounding from counting as a gap.
        float minOffset = view.min.x - (bounds.min.x + delta.x);
        float maxOffset = view.max.x - (bounds.max.x + delta.x);
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        // The top edge is tested first here, so it wins should both tests hold. Bounds from
        // ContentBox are at least as large as the view, so beyond rounding only one edge can be
        // inside it.
        float minOffset = view.min.y - (bounds.min.y + delta.y);
        float maxOffset = view.max.y - (bounds.max.y + delta.y);
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::NormalizedPosition(int axis, const Bounds2& view, const Bounds2& bounds) {
    // Read per axis by hand: this runs for both axes every frame the view moves.
    const bool x = axis == 0;
    const float viewMin = x ? view.min.x : view.min.y, boundsMin = x ? bounds.min.x : bounds.min.y;
    const float viewSize = x ? view.max.x - view.min.x : view.max.y - view.min.y;
    const float boundsSize = x ? bounds.max.x - bounds.min.x : bounds.max.y - bounds.min.y;
    float hidden = boundsSize - viewSize;
    // With nothing hidden the division below would be by zero or by a tiny or negative number, so
    // the result is one of the two ends.
    if (hidden <= 0.f || Mathf::Approximately(boundsSize, viewSize)) return viewMin > boundsMin ? 1.f : 0.f;
    // For a view of 0 to 100 and a content of -50 to 250, 200 units are hidden and 50 of them lie
    // below the view's start, which reads 0.25.
    return (viewMin - boundsMin) / hidden;
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0, ViewBounds(), ContentBounds()); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1, ViewBounds(), ContentBounds()); }

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds2 view = ViewBounds();
    Bounds2 bounds = ContentBounds();
    float hidden = bounds.size()[axis] - view.size()[axis];
    // This is NormalizedPosition solved for the content's lower edge: with a view of 0 to 100, a
    // content 300 long and a value of 0.25, the edge belongs at -50.
    float wantedMin = view.min[axis] - value * hidden;
    Vector2 position = c->anchoredPosition();
    float target = position[axis] + wantedMin - bounds.min[axis];
    // A move of 0.01 or less is dropped, and then the velocity stays as it was too.
    if (std::fabs(position[axis] - target) <= 0.01f) return;
    position[axis] = target;
    // The position is written directly and not through SetContentAnchoredPosition, so code and
    // scroll bars can move an axis whose flag is off, and an override of that method does not see
    // the move.
    c->setAnchoredPosition(position);
    velocity_[axis] = 0.f;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A disabled axis takes back its current value, so callers may compute both axes without
    // checking the flags.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) c->setAnchoredPosition(position);
}

void ScrollRect::UpdateScrollbars(Bounds2 view, Bounds2 bounds, Vector2 offset) {
    Scrollbar* bars[2] = {horizontalScrollbar_.get(), verticalScrollbar_.get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = bounds.size()[axis];
        // The handle shrinks while the content is pulled past its end: a view of 100 on a content
        // of 400 gives 0.25, and an overshoot of 20 makes it 80 / 400 = 0.2. An empty content
        // fills the bar.
        bar->setSize(contentSize > 0.f ? Mathf::Clamp01((view.size()[axis] - std::fabs(offset[axis])) / contentSize)
                                       : 1.f);
        // A notification would come back through SetNormalizedPosition, which can move the content
        // and clear its velocity in the middle of a glide.
        bar->SetValueWithoutNotify(NormalizedPosition(axis, view, bounds)); // the view follows the bar, not itself
    }
}

void ScrollRect::Rebuild() {
    if (!content) return;
    const Bounds2 view = ViewBounds(), bounds = ContentBounds(view);
    // The stored previous state is left alone and no event is raised, so the next LateUpdate still
    // notices and reports whatever changed.
    UpdateScrollbars(view, bounds, CalculateOffset(view, bounds, Vector2::zero()));
}

ScrollRect::Motion ScrollRect::StepMovement(RectTransform* c, const RectTransform* viewRt, const Bounds2& view,
                                            Bounds2 bounds) {
    const Vector2 offset = CalculateOffset(view, bounds, Vector2::zero());
    const bool moving = velocity_.x != 0.f || velocity_.y != 0.f;
    // The clock is read only when something may move: a content at rest costs no call for it.
    const bool mayMove = dragging_ ? inertia : offset.x != 0.f || offset.y != 0.f || moving;
    const float dt = mayMove ? Time::unscaledDeltaTime() : 0.f;
    // A zero time step skips the movement, and a running drag leaves the position to OnDrag.
    if (!dragging_ && dt > 0.f && (offset.x != 0.f || offset.y != 0.f || moving)) {
        const Vector2 start = c->anchoredPosition();
        Vector2 position = start;
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses for itself: one can spring back from beyond its end while the
            // other still glides.
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity_[axis];
                // An overshoot made by the wheel returns more gently: an elasticity of 0.1 becomes
                // a smoothing time of 0.3.
                float smoothTime = scrolling_ ? elasticity * 3.f : elasticity;
                // The target is the nearest position within range. SmoothDamp reads and updates
                // the speed, which is kept in velocity_ so that the next frame continues the same
                // motion.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime,
                                                   std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1.f) speed = 0.f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of the frame
                // rate: at 0.135, a velocity of 1000 falls to about 367 after half a second,
                // however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                // The decay alone would take very long to reach zero, so a speed below 1 unit per
                // second ends the glide.
                if (std::fabs(velocity_[axis]) < 1.f) velocity_[axis] = 0.f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The bounds were measured before this step, so the planned move is passed as the
            // delta. Adding the returned offset stops the content at its end within the same
            // frame.
            Vector2 clamp = CalculateOffset(view, bounds, {position.x - start.x, position.y - start.y});
            position = {position.x + clamp.x, position.y + clamp.y};
        }
        SetContentAnchoredPosition(position);
        if (viewRt) {
            // The old box no longer fits the moved content, and the caller needs the new one for
            // the scroll bars, the event and the comparison in the next frame.
            const Box box = ContentBox(c, viewRt, view.size());
            bounds = {box.min, box.max};
        }
    }
    if (dragging_ && inertia && dt > 0.f) {
        // LateUpdate stores prevPosition_ only after this step, so it still holds the last
        // recorded position and the difference is the drag's movement since then.
        const Vector2 now = c->anchoredPosition();
        Vector2 dragVelocity = {(now.x - prevPosition_.x) / dt, (now.y - prevPosition_.y) / dt};
        // The velocity moves towards the drag's speed by a share of dt * 10: at 0.02 seconds, a
        // drag at 500 lifts a velocity of 0 to 100. Holding the pointer still brings it down
        // again, so a release after a pause throws the content less far.
        velocity_ = {Mathf::Lerp(velocity_.x, dragVelocity.x, dt * 10.f),
                     Mathf::Lerp(velocity_.y, dragVelocity.y, dt * 10.f)};
    }
    // The offset is the one from before the movement, while the bounds are from after it.
    return {offset, bounds};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Bounds are measured once, and again only when the content moves.
    const RectTransform* viewRt = viewRect();
    // Without a viewport both boxes stay empty, but the position is still followed.
    const Bounds2 view = ViewBounds(viewRt);
    Bounds2 bounds{};
    if (viewRt) {
        const Box box = ContentBox(c, viewRt, view.size());
        bounds = {box.min, box.max};
    }
    // At rest in an unrestricted view (no drag, no velocity) nothing can move and the offset is zero:
    // the movement step, out of line, is for the other cases.
    Vector2 offset{0, 0};
    if (dragging_ || movementType != MovementType::Unrestricted || velocity_.x != 0.f || velocity_.y != 0.f) {
        const Motion motion = StepMovement(c, viewRt, view, bounds);
        offset = motion.offset;
        bounds = motion.bounds;
    }
    const Vector2 now = c->anchoredPosition();
    // The exact position test first: a moved content needs no look at the bounds.
    const bool changed = !hasPrevData_ || now.x != prevPosition_.x || now.y != prevPosition_.y ||
                         view != prevViewBounds_ || bounds != prevContentBounds_;
    if (changed) {
        if (horizontalScrollbar_ || verticalScrollbar_) UpdateScrollbars(view, bounds, offset);
        // The new state is stored before the event is raised. If a listener moves the content, the
        // next LateUpdate sees a difference from these values and reports it.
        prevPosition_ = now;
        prevViewBounds_ = view;
        prevContentBounds_ = bounds;
        hasPrevData_ = true;
        onValueChanged.Invoke({NormalizedPosition(0, view, bounds), NormalizedPosition(1, view, bounds)});
    }
    // The mark lasts until the end of one late update, so the gentler return applies only to a
    // step that follows a wheel event.
    scrolling_ = false;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Pressing on a gliding content stops it at once, even when no drag follows.
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    // If the pointer misses the viewport's plane, or there is no viewport rectangle, the drag does
    // not start and later OnDrag calls do nothing.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    // These two starting points stay fixed for the whole drag, and OnDrag measures from them.
    pointerStartLocalCursor_ = local;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position,
                                                                  eventData.pressEventCamera(), local))
        return;
    // The position is rebuilt from the start of the drag instead of being added up event by event,
    // so clamping or rubber stretch does not build up an error. A pointer going from 10 to 35
    // takes a content that started at 100 to 125.
    Vector2 position = {contentStartPosition_.x + local.x - pointerStartLocalCursor_.x,
                        contentStartPosition_.y + local.y - pointerStartLocalCursor_.y};
    Vector2 current = content->anchoredPosition();
    // The bounds belong to the content's current place, so the delta is taken from there and not
    // from the start of the drag.
    Vector2 offset = CalculateOffset({position.x - current.x, position.y - current.y});
    position = {position.x + offset.x, position.y + offset.y};
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content back at its end, and subtracting the rubber
        // distance lets it out again by a smaller amount. In a view of 100, a pull 100 too far has
        // an offset of -100, so the content ends about 35.5 past its end.
        Vector2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.f) position[axis] -= RubberDelta(offset[axis], viewSize[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The velocity is kept, so the next LateUpdate carries on with inertia or the elastic return.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = eventData.scrollDelta;
    delta.y *= -1.f; // the wheel's up moves the content down
    if (vertical && !horizontal) {
        // A view with one axis follows the stronger wheel direction, so a sideways wheel also
        // scrolls a vertical list: (3, -1) after the sign change becomes (0, 3).
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.f;
    }
    if (dragging_) scrolling_ = true;
    Vector2 position = content->anchoredPosition();
    position = {position.x + delta.x * scrollSensitivity, position.y + delta.y * scrollSensitivity};
    // A clamped view cuts the step before it is written. An elastic one may overshoot here and is
    // drawn back by StepMovement.
    if (movementType == MovementType::Clamped) {
        Vector2 current = content->anchoredPosition();
        Vector2 offset = CalculateOffset({position.x - current.x, position.y - current.y});
        position = {position.x + offset.x, position.y + offset.y};
    }
    SetContentAnchoredPosition(position);
    scrolling_ = true;
}

} // namespace engine
