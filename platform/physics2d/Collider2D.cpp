/*
 * Keeps a Box2D fixture matched to an object's transform, offset, material and trigger flag.
 * Attach builds the fixture on the object's Rigidbody2D body, or on a static body of its own, and
 * records the transform it used; Sync compares against that record and moves the body or rebuilds.
 * The shape setters go through Rebuild, which is Detach followed by Attach. Attach also stores the
 * world's generation, and Detach and OverlapPoint check it before touching the Box2D pointers.
 */
#include "platform/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PhysicsMaterial2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace engine {

using physics2d::PhysicsWorld2D;

namespace {
// Box2D cannot hold a shape without area.
constexpr float MinExtent = 0.0005f;
constexpr float Deg2Rad = 0.017453292f;

Vector2 Scale2(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {s.x, s.y};
}
} // namespace

// Detach is not virtual and calls no shape override, so it can still run here after the derived
// part is gone.
Collider2D::~Collider2D() { Detach(); }

void Collider2D::setOffset(const Vector2& value) {
    offset_ = value;
    Rebuild();
}

void Collider2D::setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> value) {
    material_ = std::move(value);
    Rebuild();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    auto* rb = gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr;
    // A Rigidbody2D without a body counts as none, which sends Attach to the static body branch.
    return rb && rb->Body() ? rb : nullptr;
}

bool Collider2D::OverlapPoint(const Vector2& point) const {
    // Comes before fixture_ is read, because a sync can replace the fixture.
    PhysicsWorld2D::SyncTransforms();
    if (!fixture_ || !PhysicsWorld2D::Has(generation_)) return false;
    return fixture_->TestPoint(b2Vec2(point.x, point.y));
}

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }

void Collider2D::Rebuild() {
    // Outside the world a setter only stores its value; the next Attach reads it.
    if (!fixture_) return;
    Detach();
    Attach();
}

void Collider2D::Attach() {
    // A second Attach in the same world does nothing, while pointers left from an earlier world
    // are overwritten below.
    if (fixture_ && PhysicsWorld2D::Has(generation_)) return;
    b2World& world = PhysicsWorld2D::World();
    generation_ = PhysicsWorld2D::Generation();
    Transform& t = *transform();
    const Vector2 scale = Scale2(t);
    syncedScale_ = scale;
    syncedPosition_ = t.position();
    syncedAngle_ = t.eulerAngles().z;
    b2FixtureDef def;
    def.density = 1.f;
    def.friction = material_ ? material_->friction : 0.4f;
    def.restitution = material_ ? material_->bounciness : 0.f;
    def.isSensor = isTrigger;
    fixtureIsSensor_ = isTrigger;
    // The queries cast this back to Collider2D*, so it must hold the base class pointer.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // A negative scale mirrors the offset: (1, 2) under scale (2, -1) gives (2, -2). Rotation is
    // left out because the centre is in body space.
    const Vector2 centre = Vector2::Scale(offset_, scale);
    if (Rigidbody2D* rb = attachedRigidbody()) {
        fixture_ = CreateFixture(*rb->Body(), def, scale, centre);
        rb->UpdateMass();
    } else {
        b2BodyDef bodyDef;
        bodyDef.type = b2_staticBody;
        bodyDef.position.Set(syncedPosition_.x, syncedPosition_.y);
        bodyDef.angle = syncedAngle_ * Deg2Rad;
        ownBody_ = world.CreateBody(&bodyDef);
        fixture_ = CreateFixture(*ownBody_, def, scale, centre);
    }
    PhysicsWorld2D::AddCollider(this);
}

void Collider2D::Detach() {
    PhysicsWorld2D::RemoveCollider(this);
    // When that world is gone its bodies and fixtures went with it, so only the pointers are
    // cleared.
    if (PhysicsWorld2D::Has(generation_)) {
        if (ownBody_) {
            // Destroying a body also destroys its fixtures. On a shared body only this collider's
            // fixture goes, and the mass is updated to match.
            PhysicsWorld2D::World().DestroyBody(ownBody_);
        } else if (fixture_) {
            b2Body* body = fixture_->GetBody();
            body->DestroyFixture(fixture_);
            if (auto* rb = gameObject() ? gameObject()->GetComponent<Rigidbody2D>() : nullptr) rb->UpdateMass();
        }
    }
    // Null pointers make a repeated Detach skip both branches, as when destruction follows
    // OnDisable.
    ForgetFixture();
}

void Collider2D::ForgetFixture() {
    ownBody_ = nullptr;
    fixture_ = nullptr;
}

void Collider2D::Sync() {
    Transform& t = *transform();
    const Vector3 position = t.position();
    const Vector2 scale = Scale2(t);
    // Scale is baked into the Box2D shape, so a change needs a new fixture. Attach records the
    // position and angle as well, hence the early return.
    if (!(scale == syncedScale_)) {
        Detach();
        Attach();
        return;
    }
    // Box2D has no z, but the queries order by it, so it is refreshed even for colliders on a
    // Rigidbody2D.
    syncedPosition_.z = position.z;
    if (!ownBody_) return; // the body's own sync moves it
    const float angle = t.eulerAngles().z;
    // An exact comparison, so an unmoved collider costs no SetTransform and its broad-phase
    // update.
    if (position.x == syncedPosition_.x && position.y == syncedPosition_.y && angle == syncedAngle_) return;
    syncedPosition_ = position;
    syncedAngle_ = angle;
    ownBody_->SetTransform(b2Vec2(position.x, position.y), angle * Deg2Rad);
}

void Collider2D::CopyColliderFieldsTo(Collider2D& copy) const {
    // Set before the two setters, since either may rebuild a live copy and Attach reads the flag.
    copy.isTrigger = isTrigger;
    copy.setSharedMaterial(material_);
    copy.setOffset(offset_);
}

// ---- Shapes -------------------------------------------------------------------------------------

void BoxCollider2D::setSize(const Vector2& value) {
    size_ = value;
    Rebuild();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, const Vector2& scale,
                                        const Vector2& centre) const {
    b2PolygonShape shape;
    // SetAsBox takes half extents: size 2 under scale -3 gives 3, and size 0 gives MinExtent.
    const float hx = std::max(std::fabs(size_.x * scale.x) * 0.5f, MinExtent);
    const float hy = std::max(std::fabs(size_.y * scale.y) * 0.5f, MinExtent);
    shape.SetAsBox(hx, hy, b2Vec2(centre.x, centre.y), 0.f);
    def.shape = &shape;
    // Box2D clones the shape, so a local one is enough.
    return body.CreateFixture(&def);
}

Component* BoxCollider2D::AddCloneTo(GameObject& copy) const { return copy.AddComponent<BoxCollider2D>(); }

void BoxCollider2D::CopyFieldsTo(Component& copy, const CloneMap&) const {
    // Valid only for a copy that is a BoxCollider2D, the type AddCloneTo adds.
    auto& box = static_cast<BoxCollider2D&>(copy);
    CopyColliderFieldsTo(box);
    box.setSize(size_);
}

void CircleCollider2D::setRadius(float value) {
    radius_ = value;
    Rebuild();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, const Vector2& scale,
                                           const Vector2& centre) const {
    b2CircleShape shape;
    shape.m_p.Set(centre.x, centre.y);
    // A circle cannot stretch, so the larger absolute scale wins: radius 0.5 under scale (2, -3)
    // gives 1.5.
    shape.m_radius = std::max(std::fabs(radius_) * std::max(std::fabs(scale.x), std::fabs(scale.y)), MinExtent);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

Component* CircleCollider2D::AddCloneTo(GameObject& copy) const { return copy.AddComponent<CircleCollider2D>(); }

void CircleCollider2D::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& circle = static_cast<CircleCollider2D&>(copy);
    CopyColliderFieldsTo(circle);
    circle.setRadius(radius_);
}

} // namespace engine
