// Base of the components that turn a pointer position into hits (UI graphics, 3D colliders).
// Every enabled raycaster on an active object takes part in the event system's RaycastAll.
#pragma once

#include <climits>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class Camera;
class PointerEventData;

class BaseRaycaster : public MonoBehaviour {
public:
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
    // The camera the pointer positions belong to; null for screen overlays.
    virtual Camera* eventCamera() const = 0;
    // Between raycasters, higher priorities come first; the default ranks below every overlay canvas.
    virtual int sortOrderPriority() const { return INT_MIN; }
    virtual int renderOrderPriority() const { return INT_MIN; }
    // The raycaster at the root of this one's tree (itself by default): hits of one tree are
    // compared by draw depth.
    virtual BaseRaycaster* rootRaycaster() const { return const_cast<BaseRaycaster*>(this); }

    bool IsActive() const { return isActiveAndEnabled(); }

    // Enabled raycasters on active objects, in enabling order.
    static std::vector<BaseRaycaster*> GetRaycasters();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
