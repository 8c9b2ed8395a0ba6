// Canvas lookups in the hierarchy and the placement of root screen-space canvases.
#include "platform/ui/Canvas.h"

#include "platform/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Finds the root canvas of a tree and fits its rectangle to the screen or to its camera's view.
// Enabling, a new scale factor and ForceUpdateCanvases all lead to UpdateScreenLayout, which acts
// only on an active root canvas in a screen space mode. The walk goes all the way up, so the last
// enabled canvas met wins and disabled ones are passed over.
Canvas* Canvas::rootCanvas() const {
    const Canvas* top = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) top = c;
    return const_cast<Canvas*>(top);
}

void Canvas::setScaleFactor(float v) {
    // The layout divides by this factor, so zero must not get in.
    if (v <= 0.f) return;
    scaleFactor_ = v;
    UpdateScreenLayout();
}

void Canvas::OnEnable() { UpdateScreenLayout(); }

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : FindObjectsOfType<Canvas>()) c->UpdateScreenLayout();
    // Grids come last, once the canvas rectangles have their new size.
    GridLayoutGroup::LayoutAll();
}

namespace {
bool Differs(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() > 1e-10f; }
bool Differs(const Vector2& a, const Vector2& b) { return (a - b).sqrMagnitude() > 1e-10f; }
} // namespace

void Canvas::UpdateScreenLayout() {
    if (renderMode == RenderMode::WorldSpace || !isActiveAndEnabled() || !isRootCanvas()) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    float width = static_cast<float>(Screen::width());
    float height = static_cast<float>(Screen::height());
    if (cam) {
        Rect px = cam->pixelRect();
        width = px.width;
        height = px.height;
    }
    Vector3 position(width * 0.5f, height * 0.5f, 0.f);
    Quaternion rotation = Quaternion::identity();
    float scale = scaleFactor_;
    if (cam) {
        Transform* ct = cam->transform();
        position = ct->position() + ct->forward() * planeDistance;
        rotation = ct->rotation();
        float worldHeight = cam->orthographic
                                ? 2.f * cam->orthographicSize
                                : 2.f * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
        // World units per canvas unit: an orthographic size of 5 is 10 units high, so at 1000
        // pixels and factor 1 the scale is 0.01.
        scale = height > 0.f ? worldHeight * scaleFactor_ / height : 1.f;
    }
    // Only real changes: each setter puts the children back at their anchored positions.
    if (Differs(rt->pivot(), Vector2(0.5f, 0.5f))) rt->setPivot(Vector2(0.5f, 0.5f));
    // With factor 2, a 1920 by 1080 overlay gets a 960 by 540 rectangle, which the scale of 2
    // spreads over the full screen.
    Vector2 size(width / scaleFactor_, height / scaleFactor_);
    if (Differs(rt->sizeDelta(), size)) rt->setSizeDelta(size);
    if (Differs(rt->localScale(), Vector3(scale, scale, scale))) rt->setLocalScale(Vector3(scale, scale, scale));
    if (Quaternion::Angle(rt->rotation(), rotation) > 1e-3f) rt->setRotation(rotation);
    if (Differs(rt->position(), position)) rt->setPosition(position);
}

} // namespace engine
