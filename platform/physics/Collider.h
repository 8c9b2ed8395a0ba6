// The base of every 3D collider: the enabled switch, the trigger flag, world bounds and the
// closest point. Only enabled colliders on active objects take part in queries and triggers.
#pragma once

#include <memory>

#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class PhysicMaterial;
class Rigidbody;

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    // Read at every new contact; none = the engine's defaults.
    std::shared_ptr<PhysicMaterial> sharedMaterial;

    // The world-space box around the collider as it stands now.
    Bounds bounds() const;
    // The point of the collider nearest to `position` (the point itself when inside; meshes answer
    // with their surface).
    Vector3 ClosestPoint(const Vector3& position) const;
    // The rigid body on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape placed by the object's transform (position, rotation, lossy scale).
    virtual physics::WorldShape WorldShapeNow() const = 0;
    // The same shape in the object's own frame (scaled by `scale`, not turned or moved), for the
    // shapes that have one; false for the rest.
    virtual bool LocalShape(const Vector3& /*scale*/, physics::WorldShape& /*out*/) const { return false; }
};

} // namespace engine
