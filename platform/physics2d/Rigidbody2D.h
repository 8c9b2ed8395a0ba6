// A 2D rigid body on Box2D: body type, gravity scale, mass, forces and torque, velocities. The world
// steps it in every fixed step and writes its position (x, y; z kept) and z rotation back to the
// transform; a transform moved by code moves the body before the next step or query.
#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/object/Component.h"

class b2Body;

namespace engine {

namespace physics2d {
class PhysicsWorld2D;
}

// The engine's numbers.
enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void setBodyType(RigidbodyType2D value);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float value);
    // Used whatever the colliders; the rotational inertia follows their shapes (a body without
    // colliders turns as a disc of radius 1).
    float mass() const { return mass_; }
    void setMass(float value);
    Vector2 velocity() const;
    void setVelocity(const Vector2& value);
    // Degrees per second.
    float angularVelocity() const;
    void setAngularVelocity(float value);
    // Linear and angular damping (Box2D's: v /= 1 + dt x drag each step).
    float drag() const { return drag_; }
    void setDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float value);
    Vector2 position() const;
    // Degrees about z.
    float rotation() const;

    // A force acts over the next fixed step; an impulse changes the velocity at once. Nothing on a
    // body that is not dynamic, or on one not in the world (an inactive object).
    void AddForce(const Vector2& force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the point during the next step, sweeping through what lies between (its
    // velocity for that step carries it there; the velocity it had comes back afterwards).
    void MovePosition(const Vector2& position);

    void OnEnable() override;
    void OnDisable() override;

    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

private:
    friend class physics2d::PhysicsWorld2D;
    friend class Collider2D;

    static void ReattachColliders(GameObject& go);
    b2Body* Body() const;
    void UpdateMass();
    void Sync();
    // True when it wrote a transform that has a parent or children (other world poses moved too).
    bool WriteBack();
    void BeginMove(float dt);
    void EndMove();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.f;
    float mass_ = 1.f;
    Vector2 velocity_{0, 0};
    float angularVelocity_ = 0.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool movePending_ = false;
    bool moving_ = false;
    Vector2 moveTarget_{0, 0};
    Vector2 velocityBeforeMove_{0, 0};
    b2Body* body_ = nullptr;
    uint32_t generation_ = 0;
    int slot_ = -1;
    Vector2 syncedPosition_{0, 0};
    float syncedAngle_ = 0.f;
    // The transform's rotation as last synced or written, so an unturned body skips the Euler angles.
    Quaternion syncedRotation_{0, 0, 0, 0};
    float writtenBodyAngle_ = 0.f;
    // The Euler x and y of the rotation last written, read again only when the rotation's bits change;
    // its z (syncedAngle_) is worked out when a sync first needs it.
    Quaternion eulerKey_{0, 0, 0, 0};
    Vector2 eulerXYOfKey_{0, 0};
    bool syncedAnglePending_ = false;
    float SyncedAngle();
};

} // namespace engine
