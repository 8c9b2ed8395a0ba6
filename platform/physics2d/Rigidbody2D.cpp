/*
 * Ties a component to a Box2D body: enabling builds the body from the stored fields, disabling
 * saves its velocities and destroys it. Setters store the value first and pass it on when Body()
 * finds a live body, so settings made earlier still reach the next body built. Around a world
 * step, Sync pushes poses changed by code into the body, and WriteBack copies the simulated pose
 * out and records it so the next Sync sees no change. BeginMove and EndMove bracket a step to turn
 * a requested position into a temporary velocity.
 */
#include "platform/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cstring>

#include "platform/math/Quaternion.h"
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/PhysicsWorld2D.h"

namespace engine {

using physics2d::PhysicsWorld2D;

namespace {
constexpr float Deg2Rad = 0.017453292f;
constexpr float Rad2Deg = 57.29578f;

// Exact: a rotation that changed at all is read again.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    // The quaternions q and -q mean the same turn but compare unequal here, which costs extra work
    // and loses no change.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Bit for bit, so a cached reading is only ever taken for the very rotation it was made from.
bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof(Quaternion)) == 0; }

// A value outside the enum falls to the default and becomes dynamic.
b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

} // namespace

// Every collider of the object that is in the world goes to the body it should sit on now (one whose
// OnDisable ran, also during the object's destruction, stays out).
void Rigidbody2D::ReattachColliders(GameObject& go) {
    for (Collider2D* c : go.GetComponents<Collider2D>())
        if (c->enableCalled()) {
            c->Detach();
            c->Attach();
        }
}

Rigidbody2D::~Rigidbody2D() {
    PhysicsWorld2D::RemoveBody(this);
    // After a world reset body_ points into a world that is gone, so the generation is checked
    // before the pointer is used.
    if (body_ && PhysicsWorld2D::Has(generation_)) PhysicsWorld2D::World().DestroyBody(body_);
    body_ = nullptr;
}

// Null while disabled and after a world reset, so callers need no generation check of their own.
b2Body* Rigidbody2D::Body() const { return body_ && PhysicsWorld2D::Has(generation_) ? body_ : nullptr; }

void Rigidbody2D::setBodyType(RigidbodyType2D value) {
    bodyType_ = value;
    if (b2Body* body = Body()) {
        body->SetType(ToBox2D(value));
        // Box2D's SetType recomputes the mass from the fixtures, so the mass set on the component
        // has to be put back.
        UpdateMass();
    }
}

void Rigidbody2D::setGravityScale(float value) {
    gravityScale_ = value;
    if (b2Body* body = Body()) body->SetGravityScale(value);
}

void Rigidbody2D::setDrag(float value) {
    drag_ = value;
    if (b2Body* body = Body()) body->SetLinearDamping(value);
}

void Rigidbody2D::setAngularDrag(float value) {
    angularDrag_ = value;
    if (b2Body* body = Body()) body->SetAngularDamping(value);
}

// A second call before the step replaces the target. With no body, or a static one, the request
// stays pending until BeginMove can use it.
void Rigidbody2D::MovePosition(const Vector2& position) {
    moveTarget_ = position;
    movePending_ = true;
    PhysicsWorld2D::NoteMovePending();
}

void Rigidbody2D::BeginMove(float dt) {
    b2Body* body = Body();
    if (!movePending_ || !body || body->GetType() == b2_staticBody) return;
    movePending_ = false;
    moving_ = true;
    velocityBeforeMove_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    const b2Vec2 p = body->GetPosition();
    // Speed that covers the whole distance in one step: from x = 1 to a target of 1.5 with dt =
    // 0.02 it is 0.5 / 0.02 = 25 units per second. dt must not be zero.
    body->SetLinearVelocity(b2Vec2((moveTarget_.x - p.x) / dt, (moveTarget_.y - p.y) / dt));
    // A sleeping body would be left out of the step.
    body->SetAwake(true);
}

void Rigidbody2D::EndMove() {
    if (!moving_) return;
    moving_ = false;
    // Overwrites whatever the step made of the velocity, so neither the move's speed nor changes
    // from contacts last beyond it.
    if (b2Body* body = Body()) body->SetLinearVelocity(b2Vec2(velocityBeforeMove_.x, velocityBeforeMove_.y));
}

void Rigidbody2D::setMass(float value) {
    mass_ = value;
    UpdateMass();
}

Vector2 Rigidbody2D::velocity() const {
    if (b2Body* body = Body()) return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    // Without a body this is the value last set, or the one OnDisable saved.
    return velocity_;
}

void Rigidbody2D::setVelocity(const Vector2& value) {
    velocity_ = value;
    if (b2Body* body = Body()) body->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* body = Body()) return body->GetAngularVelocity() * Rad2Deg;
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float value) {
    angularVelocity_ = value;
    if (b2Body* body = Body()) body->SetAngularVelocity(value * Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* body = Body()) return {body->GetPosition().x, body->GetPosition().y};
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (b2Body* body = Body()) return body->GetAngle() * Rad2Deg;
    return transform()->eulerAngles().z;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    b2Body* body = Body();
    // Forces are not stored: a call without a live dynamic body is dropped, not replayed on
    // enable.
    if (!body || bodyType_ != RigidbodyType2D::Dynamic) return;
    PhysicsWorld2D::SyncTransforms();
    if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* body = Body();
    if (!body || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(torque, true);
    else body->ApplyTorque(torque, true);
}

void Rigidbody2D::OnEnable() {
    if (Body()) return;
    // World() comes before Generation() because it may create the world, and the body must carry
    // the generation of the world it is made in.
    b2World& world = PhysicsWorld2D::World();
    generation_ = PhysicsWorld2D::Generation();
    const Vector3 p = transform()->position();
    // The synced values start equal to the pose the body is created with, so the first Sync does
    // nothing unless the transform changes in between.
    syncedPosition_ = {p.x, p.y};
    syncedAngle_ = transform()->eulerAngles().z;
    syncedAnglePending_ = false;
    syncedRotation_ = transform()->rotation();
    writtenBodyAngle_ = syncedAngle_ * Deg2Rad;
    b2BodyDef def;
    def.type = ToBox2D(bodyType_);
    def.position.Set(p.x, p.y);
    def.angle = syncedAngle_ * Deg2Rad;
    def.gravityScale = gravityScale_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * Deg2Rad;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this); // read by the contact records
    body_ = world.CreateBody(&def);
    PhysicsWorld2D::AddBody(this);
    // Fixtures have to be on the new body before UpdateMass, which takes the inertia from their
    // shapes.
    ReattachColliders(*gameObject());
    UpdateMass();
}

void Rigidbody2D::OnDisable() {
    PhysicsWorld2D::RemoveBody(this);
    b2Body* body = Body();
    if (!body) return;
    // Kept for OnEnable, which gives them to the next body, so disabling and enabling again
    // preserves the motion.
    velocity_ = {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    angularVelocity_ = body->GetAngularVelocity() * Rad2Deg;
    // The colliders on it lose their fixtures with it.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>())
        if (c->fixture_ && c->fixture_->GetBody() == body) {
            PhysicsWorld2D::RemoveCollider(c);
            c->ForgetFixture();
        }
    // DestroyBody frees the fixtures too, which is why the colliders forgot theirs first. body_ is
    // cleared before they are attached again, so Body() already reads null by then.
    PhysicsWorld2D::World().DestroyBody(body);
    body_ = nullptr;
    ReattachColliders(*gameObject());
}

void Rigidbody2D::UpdateMass() {
    b2Body* body = Body();
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Box2D's recomputed mass serves only for its ratio of inertia to mass and its centre;
    // UpdateMass then scales the inertia to the wanted mass. Shapes giving mass 2 and inertia 6
    // with mass_ = 4 end with inertia 3 x 4 = 12.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    // Zero or a negative mass is simulated as 1, while mass() still returns the value that was
    // set.
    const float mass = mass_ > 0.f ? mass_ : 1.f;
    // ResetMassData gives a body without fixtures mass 1 and no inertia.
    const bool hasShapes = body->GetFixtureList() != nullptr && data.mass > 0.f;
    // 0.5 is a disc of radius 1, by I = m r^2 / 2: a body of mass 4 without shapes gets inertia 2.
    const float inertiaPerMass = hasShapes ? data.I / data.mass : 0.5f;
    data.I = inertiaPerMass * mass;
    data.mass = mass;
    if (!hasShapes) data.center.SetZero();
    body->SetMassData(&data);
}

void Rigidbody2D::Sync() {
    b2Body* body = Body();
    if (!body) return;
    const Vector3 p = transform()->position();
    const Quaternion q = transform()->rotation();
    const bool sameRotation = SameRotation(q, syncedRotation_);
    if (p.x == syncedPosition_.x && p.y == syncedPosition_.y && sameRotation) return;
    // An unchanged rotation reuses the known angle, so a plain move needs no new Euler conversion
    // of the transform.
    const float angle = sameRotation ? SyncedAngle() : transform()->eulerAngles().z;
    // Stored even when the angle proves unchanged, so the next call can leave at the first test.
    syncedRotation_ = q;
    // A tilt about x or y can change the quaternion and leave z as it was; the body is then
    // neither moved nor woken.
    if (p.x == syncedPosition_.x && p.y == syncedPosition_.y && angle == SyncedAngle()) return;
    syncedPosition_ = {p.x, p.y};
    syncedAngle_ = angle;
    syncedAnglePending_ = false;
    body->SetTransform(b2Vec2(p.x, p.y), angle * Deg2Rad);
    body->SetAwake(true);
}

float Rigidbody2D::SyncedAngle() {
    if (syncedAnglePending_) {
        // Must read the rotation WriteBack stored, since that is the one the pending flag stands
        // for.
        syncedAngle_ = eulerKey_.eulerAngles().z;
        syncedAnglePending_ = false;
    }
    return syncedAngle_;
}

bool Rigidbody2D::WriteBack() {
    b2Body* body = Body();
    // Sleeping and static bodies are skipped, so their transforms are not rewritten after each
    // step.
    if (!body || body->GetType() == b2_staticBody || !body->IsAwake()) return false;
    Transform& t = *transform();
    const Vector3 p = t.position();
    t.setPosition(Vector3(body->GetPosition().x, body->GetPosition().y, p.z));
    // A body that has not turned since the last write leaves the rotation as it stands.
    const float angle = body->GetAngle();
    const Quaternion current = t.rotation();
    // The second test catches a rotation changed since the last sync or write, even though the
    // body itself has not turned.
    if (angle != writtenBodyAngle_ || !SameRotation(current, syncedRotation_)) {
        // Only z belongs to the body; x and y tilt are taken from the transform and written back
        // with it. The cached pair saves a conversion while the rotation is still the one last
        // written.
        const Vector2 e = SameBits(current, eulerKey_) ? eulerXYOfKey_ : current.eulerAnglesXY();
        t.setRotation(Quaternion::Euler(e.x, e.y, angle * Rad2Deg));
        writtenBodyAngle_ = angle;
        // Read back, not taken from the value passed in, because a parented transform may return
        // slightly different floats, which Sync's exact comparison would take for a change.
        eulerKey_ = t.rotation();
        eulerXYOfKey_ = eulerKey_.eulerAnglesXY();
        syncedAnglePending_ = true; // eulerKey_'s z
        syncedRotation_ = eulerKey_;
    }
    // What the transform reads back, so the next sync leaves the body alone.
    const Vector3 written = t.position();
    syncedPosition_ = {written.x, written.y};
    return t.parent() != nullptr || t.childCount() != 0;
}

Component* Rigidbody2D::AddCloneTo(GameObject& copy) const { return copy.AddComponent<Rigidbody2D>(); }

void Rigidbody2D::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& body = static_cast<Rigidbody2D&>(copy);
    // Going through the setters also updates a body the copy already has. Velocities and a pending
    // move are not copied, so the clone keeps its own.
    body.setBodyType(bodyType_);
    body.setGravityScale(gravityScale_);
    body.setMass(mass_);
    body.setDrag(drag_);
    body.setAngularDrag(angularDrag_);
}

} // namespace engine
