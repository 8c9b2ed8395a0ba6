// Collider hits along the camera ray through the pointer.
#include "platform/ui/PhysicsRaycaster.h"

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

// A layer must be set in both masks: a culling mask of 0b0110 and an event mask of 0b0011 leave
// 0b0010. Without a camera the event mask stands alone.
int32_t PhysicsRaycaster::finalEventMask() const {
    Camera* cam = eventCamera();
    return cam ? (cam->cullingMask & eventMask) : eventMask;
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Camera* cam = eventCamera();
    if (!cam || !cam->isActiveAndEnabled()) return;
    Rect px = cam->pixelRect();
    const Vector2& pos = eventData.position;
    // A pointer outside the camera's part of the screen hits nothing; the edges themselves count
    // as inside.
    if (pos.x < px.xMin() || pos.x > px.xMax() || pos.y < px.yMin() || pos.y > px.yMax()) return;

    Ray ray = cam->ScreenPointToRay(Vector3(pos.x, pos.y, 0.f));
    // The ray starts at the near plane in perspective too, so the reach is what lies between the planes.
    float reach = cam->farClipPlane - cam->nearClipPlane;
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray, reach, finalEventMask());
    // Keeps the front of the list, so the nearest hits survive only as long as RaycastAll returns
    // them in order of distance.
    if (maxRayIntersections > 0 && static_cast<int>(hits.size()) > maxRayIntersections)
        hits.resize(static_cast<size_t>(maxRayIntersections));
    for (const RaycastHit& hit : hits) {
        Collider* col = hit.collider();
        if (!col) continue;
        RaycastResult r;
        r.gameObject = col->gameObject();
        r.module = this;
        r.distance = hit.distance;
        r.worldPosition = hit.point;
        r.worldNormal = hit.normal;
        r.screenPosition = pos;
        // Counts whatever the list already holds: after three earlier entries, the first hit here
        // gets index 3. Later hits get higher numbers, which preserves their order.
        r.index = static_cast<float>(resultAppendList.size());
        resultAppendList.push_back(r);
    }
}

} // namespace engine
