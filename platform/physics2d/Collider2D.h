// The base of the 2D colliders: a Box2D fixture that follows the object's transform (position,
// z rotation, lossy scale). A collider joins the Rigidbody2D on its own object; without one it sits
// on a static body of its own. Only enabled colliders on active objects exist in the world.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsMaterial2D;
class Rigidbody2D;
namespace physics2d {
class PhysicsWorld2D;
}

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    // Read by every query: a trigger is hit while Physics2D::queriesHitTriggers is set. A trigger's
    // fixture is a sensor (it takes the change before the next step).
    bool isTrigger = false;

private:
    // What the fixture was made or last set with, so the step's check of isTrigger stays on this line.
    bool fixtureIsSensor_ = false;

public:
    // Friction and bounciness; none = friction 0.4, bounciness 0.
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> value);

    Vector2 offset() const { return offset_; }
    void setOffset(const Vector2& value);
    // The body on this object, when it has one in the world.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the collider as its transform stands now.
    bool OverlapPoint(const Vector2& point) const;
    // The world box of the shape as the 2D world holds it, at the object's z with no depth; empty
    // (zero centre and size) while the collider is not in the world.
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Adds the fixture to `body`: the shape scaled by `scale`, centred at `centre` in body space.
    virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Vector2& scale,
                                     const Vector2& centre) const = 0;
    // After a change of the shape's settings.
    void Rebuild();
    void CopyColliderFieldsTo(Collider2D& copy) const;

private:
    friend class physics2d::PhysicsWorld2D;
    friend class Rigidbody2D;

    void Attach();
    void Detach();
    // Follows the transform; true when the fixture had to be made again.
    void Sync();
    // Fixture and body went with their body's destruction.
    void ForgetFixture();

    Vector2 offset_{0, 0};
    std::shared_ptr<PhysicsMaterial2D> material_;
    b2Body* ownBody_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    uint32_t generation_ = 0;
    int slot_ = -1;
    Vector3 syncedPosition_{0, 0, 0};
    float syncedAngle_ = 0.f;
    Vector2 syncedScale_{1, 1};

public: // read by the queries
    float worldZ() const { return syncedPosition_.z; }
};

} // namespace engine
