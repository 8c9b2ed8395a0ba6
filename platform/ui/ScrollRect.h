// A scroll view: a content rectangle moved inside a viewport by drags, the wheel, scroll bars or
// code, held to the viewport by its movement type, with inertia and a value-changed event.
// Derived views (recycling lists, fixed-handle views) override LateUpdate and Rebuild and call
// the base first, so they act after the view's own step.
#pragma once

#include <cstdint>

#include "platform/events/UnityEvent.h"
#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // The engine's numbers. Elastic lets the content overshoot and springs it back in LateUpdate;
    // Clamped never lets it leave the viewport's range.
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    // Null: this object's own rectangle is the viewport.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity kept per second
    float scrollSensitivity = 1.f;

    // Raised from LateUpdate, once per frame in which the content, the viewport or the content's
    // size changed, with the normalized position.
    UnityEvent<Vector2> onValueChanged;

    // Wired both ways: the view sets their size and value in LateUpdate and Rebuild; moving a
    // bar moves the content at once. Set them before the view is enabled, or through the setters.
    Ref<Scrollbar> horizontalScrollbar() const { return horizontalScrollbar_; }
    Ref<Scrollbar> verticalScrollbar() const { return verticalScrollbar_; }
    void setHorizontalScrollbar(Scrollbar* bar);
    void setVerticalScrollbar(Scrollbar* bar);

    // Units per second, in the content's anchored space; set by drags, spent by inertia.
    Vector2 velocity() const { return velocity_; }
    void setVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }

    // 0 at the left / bottom end, 1 at the right / top end. A content no larger than the viewport
    // reads 0, or 1 once pushed past its lower edge. Setting one moves the content at once (no
    // clamping: a value outside 0..1 places it past the end) and stops that axis' velocity; the
    // event follows in LateUpdate.
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(const Vector2& v) {
        setHorizontalNormalizedPosition(v.x);
        setVerticalNormalizedPosition(v.y);
    }
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void setVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    RectTransform* viewRect() const;

    void OnEnable() override;
    void OnDisable() override;
    // Elastic return or inertia (on the unscaled clock), the velocity of a drag, then scroll bars
    // and onValueChanged when anything moved since the last one.
    void LateUpdate() override;
    // The layout step: sets the scroll bars from the content as it now stands (also run on enable).
    virtual void Rebuild();

    bool IsDragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

protected:
    // Moves the content on the enabled axes only.
    virtual void SetContentAnchoredPosition(Vector2 position);

private:
    struct Bounds2 {
        Vector2 min, max;
        Vector2 size() const { return {max.x - min.x, max.y - min.y}; }
        bool operator==(const Bounds2& o) const = default;
    };
    // Both in the viewport's local space; the content's grown to the viewport's size around its pivot.
    static Bounds2 ViewBounds(const RectTransform* view);
    static Bounds2 ContentBounds(const RectTransform* content, const RectTransform* view, const Bounds2& viewBounds);
    Bounds2 ViewBounds() const { return ViewBounds(viewRect()); }
    Bounds2 ContentBounds(const Bounds2& view) const { return ContentBounds(content.get(), viewRect(), view); }
    Bounds2 ContentBounds() const {
        const RectTransform* v = viewRect();
        return ContentBounds(content.get(), v, ViewBounds(v));
    }
    // How far the content must move to sit in the viewport's range after moving by `delta`.
    Vector2 CalculateOffset(const Bounds2& view, const Bounds2& bounds, const Vector2& delta) const;
    Vector2 CalculateOffset(const Vector2& delta) const {
        return CalculateOffset(ViewBounds(), ContentBounds(), delta);
    }
    static float NormalizedPosition(int axis, const Bounds2& view, const Bounds2& bounds);
    void SetNormalizedPosition(float value, int axis);
    struct Motion {
        Vector2 offset;
        Bounds2 bounds;
    };
    // The late update's elastic return or inertia and a drag's velocity; the offset and the bounds
    // after any movement.
    [[gnu::noinline]] Motion StepMovement(RectTransform* c, const RectTransform* viewRt, const Bounds2& view,
                                          Bounds2 bounds);
    // By value, so the late update's boxes stay in registers.
    void UpdateScrollbars(Bounds2 view, Bounds2 bounds, Vector2 offset);
    void OnHorizontalScrollbar(float value) { SetNormalizedPosition(value, 0); }
    void OnVerticalScrollbar(float value) { SetNormalizedPosition(value, 1); }
    void Listen(Scrollbar* bar, int axis, bool add);

    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;

    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_{0, 0};
    Vector2 contentStartPosition_{0, 0};
    Vector2 prevPosition_{0, 0};
    Bounds2 prevContentBounds_{};
    Bounds2 prevViewBounds_{};
    bool hasPrevData_ = false;
    // The view's own rectangle, cast once per transform (a transform turns into a rectangle in
    // place at most once, into a new object): kept while no transform has been replaced since.
    mutable const Transform* viewCastFrom_ = nullptr;
    mutable RectTransform* viewCast_ = nullptr;
    mutable uint64_t viewCastReplacements_ = 0;
};

} // namespace engine
