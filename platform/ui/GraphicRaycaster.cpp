// Graphic hits in drawing order.
#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Finds the graphics of one canvas under the pointer and appends them to the caller's list,
// topmost first. Raycast numbers the active graphics of the whole canvas tree in drawing order,
// keeps those of its own canvas that pass its tests, and sorts them by that number, highest first.
// Numbering from the root lets hits of nested canvases be compared by depth. The priorities, event
// camera and root raycaster tell the event system how to rank this raycaster against others.
struct Drawn {
    Graphic* graphic;
    int depth;
};

// Every graphic of the tree in drawing order (parents before children, siblings in order), with
// its place in that order; inactive subtrees draw nothing.
void CollectDrawn(Transform* t, std::vector<Drawn>& out, int& depth) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // The counter is shared through the whole recursion: a panel with two plain child images gives
    // 0, 1 and 2, so a higher number is drawn later, on top.
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back({g, depth++});
    for (int i = 0; i < t->childCount(); ++i) CollectDrawn(t->GetChild(i), out, depth);
}

// A nested canvas sorts with its parent unless it overrides the sorting.
int EffectiveSortingOrder(const Canvas* c) {
    for (const Canvas* cur = c; cur;) {
        // A nested canvas of order 5 without the override, directly under a root of order 2,
        // yields 2.
        if (cur->overrideSorting || cur->isRootCanvas()) return cur->sortingOrder;
        const Canvas* up = nullptr;
        for (Transform* t = cur->transform()->parent(); t && !up; t = t->parent())
            if (auto* p = t->gameObject()->GetComponent<Canvas>(); p && p->isActiveAndEnabled()) up = p;
        if (!up) return cur->sortingOrder;
        cur = up;
    }
    return 0;
}

bool OnScreen(const Vector2& pos, const Camera* cam) {
    Rect px =
        cam ? cam->pixelRect() : Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return pos.x >= px.xMin() && pos.x <= px.xMax() && pos.y >= px.yMin() && pos.y <= px.yMax();
}

} // namespace

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    if (!c) return nullptr;
    if (c->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (c->renderMode == RenderMode::ScreenSpaceCamera && !c->worldCamera) return nullptr;
    if (c->worldCamera) return c->worldCamera.get();
    // Only a world-space canvas without its own camera gets here.
    return Camera::main();
}

int GraphicRaycaster::sortOrderPriority() const {
    Canvas* c = canvas();
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) return EffectiveSortingOrder(c);
    // The base value is INT_MIN, which ranks this canvas below overlays with a higher order.
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    Canvas* c = canvas();
    // Headless there is no render queue; root canvases made later are taken as drawn later.
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) return c->rootCanvas()->gameObject()->GetInstanceID();
    return BaseRaycaster::renderOrderPriority();
}

BaseRaycaster* GraphicRaycaster::rootRaycaster() const {
    Canvas* c = canvas();
    if (!c) return BaseRaycaster::rootRaycaster();
    // If the root has no active raycaster, this one stands for itself, and its depths are not
    // compared with those of other canvases.
    if (auto* r = c->rootCanvas()->GetComponent<GraphicRaycaster>(); r && r->IsActive()) return r;
    return BaseRaycaster::rootRaycaster();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    Camera* cam = eventCamera();
    if (!OnScreen(eventData.position, cam)) return;

    std::vector<Drawn> drawn;
    int depth = 0;
    CollectDrawn(c->rootCanvas()->transform(), drawn, depth);

    Ray ray = RectTransformUtility::ScreenPointToRay(cam, eventData.position);
    std::vector<RaycastResult> hits;
    for (const Drawn& d : drawn) {
        Graphic* g = d.graphic;
        // Graphics under a nested canvas are left to that canvas's own raycaster, or they would be
        // hit twice.
        if (g->canvas() != c || !g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, eventData.position, cam)) continue;
        if (cam && cam->WorldToScreenPoint(rt->position()).z > cam->farClipPlane) continue;
        if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;

        float distance = 0.f;
        if (cam) {
            Vector3 forward = rt->forward();
            // Zero or less means the graphic is edge-on or turned away from the camera.
            if (ignoreReversedGraphics && Vector3::Dot(cam->transform()->forward(), forward) <= 0.f) continue;
            float along = Vector3::Dot(forward, ray.direction());
            // The ray runs parallel to the graphic's plane, and the division below would be by
            // zero.
            if (along == 0.f) continue;
            // Ray against plane: a plane 100 units ahead and a ray with 0.8 of its direction along
            // the normal give 100 / 0.8 = 125. A negative result lies behind the ray's origin.
            distance = Vector3::Dot(forward, rt->position() - ray.origin()) / along;
            if (distance < 0.f) continue;
        }
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.distance = distance;
        r.depth = d.depth;
        r.sortingOrder = EffectiveSortingOrder(c);
        r.screenPosition = eventData.position;
        r.worldPosition = ray.origin() + ray.direction() * distance;
        r.worldNormal = -rt->forward();
        hits.push_back(r);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    for (auto& h : hits) {
        // Counts on from hits already in the list: after three from other raycasters, the first
        // one here gets 3.
        h.index = static_cast<float>(resultAppendList.size());
        resultAppendList.push_back(h);
    }
}

} // namespace engine
