#include "platform/physics/RigidBodyWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/JointWorld.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldShape.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

Transform* Collision::transform() const {
    if (Rigidbody* body = rigidbody()) return body->transform();
    if (Collider* c = collider()) return c->transform();
    return nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= contactCount()) return ContactPoint{};
    return contacts_[static_cast<size_t>(index)];
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    const auto rank = [](PhysicMaterialCombine m) {
        switch (m) {
        case PhysicMaterialCombine::Average: return 0;
        case PhysicMaterialCombine::Minimum: return 1;
        case PhysicMaterialCombine::Multiply: return 2;
        case PhysicMaterialCombine::Maximum: return 3;
        }
        return 0;
    };
    switch (rank(modeA) >= rank(modeB) ? modeA : modeB) {
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    default: return (a + b) * 0.5f;
    }
}

namespace physics {
namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Ours(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Ours(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

// Shape changes smaller than this (float noise from moving frames) keep the Bullet shape.
constexpr float Tolerance = 1e-4f;

bool Near(const Vector3& a, const Vector3& b) {
    return std::fabs(a.x - b.x) <= Tolerance && std::fabs(a.y - b.y) <= Tolerance && std::fabs(a.z - b.z) <= Tolerance;
}
bool Near(const Quaternion& a, const Quaternion& b) {
    return std::fabs(a.x - b.x) <= Tolerance && std::fabs(a.y - b.y) <= Tolerance &&
           std::fabs(a.z - b.z) <= Tolerance && std::fabs(a.w - b.w) <= Tolerance;
}
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// One collider as its owner holds it: the shape in the owner's frame (position and rotation, no
// scale), meshes by their triangle list.
struct HeldShape {
    Collider* collider = nullptr; // alive while the step that read it runs
    int colliderId = 0;
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 position;    // of the shape's centre (sphere, box) or of the segment's middle (capsule)
    Quaternion rotation; // boxes; capsules along their y
    Vector3 half;
    float radius = 0.f;
    float halfHeight = 0.f;
    const void* mesh = nullptr;
    int triangles = 0;
    Vector3 meshScale;

    bool Matches(const HeldShape& o) const {
        if (colliderId != o.colliderId || kind != o.kind) return false;
        if (kind == ShapeKind::Mesh) return mesh == o.mesh && triangles == o.triangles && Near(meshScale, o.meshScale);
        return Near(position, o.position) && Near(rotation, o.rotation) && Near(half, o.half) &&
               std::fabs(radius - o.radius) <= Tolerance && std::fabs(halfHeight - o.halfHeight) <= Tolerance;
    }
};

enum class Motion { Static, Kinematic, Dynamic };

// The Bullet side of one rigid body, or of one collider without a body.
struct Proxy {
    int ownerId = 0;
    Ref<Rigidbody> body; // none for a collider alone
    Ref<Transform> frame;
    Motion motion = Motion::Static;
    std::vector<HeldShape> heldShapes;
    std::vector<Ref<Collider>> colliders; // by Bullet child index
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motionState;
    std::unique_ptr<btRigidBody> object;
    float mass = 0.f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    Vector3 readVelocity, readAngular;
    Vector3 velocityBefore;
    bool kinematicMoved = false;
    // A static moved while no body was in the world (it waits in State::staleBoxes): its broadphase
    // box is brought up at the next step with a body.
    bool boxStale = false;
    uint32_t builds = 0; // a joint made for an earlier build of the body is made again

    Collider* ColliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (!compound) return colliders[0].get();
        return index >= 0 && index < static_cast<int>(colliders.size()) ? colliders[static_cast<size_t>(index)].get()
                                                                        : nullptr;
    }
};

// One collider (or a body alone) wanted in this step, by its owner.
struct Wanted {
    int id = 0;
    Rigidbody* body = nullptr;
    Transform* frame = nullptr;
    size_t first = 0, count = 0; // in State::heldShapes
};

// What one owner should hold in this step.
struct Group {
    int id = 0;
    Rigidbody* body = nullptr;
    Transform* frame = nullptr;
    size_t first = 0, count = 0; // in State::groupedHeldShapes (or heldShapes, see Mirror)
};

struct CachedBody {
    int colliderId = 0;
    uint64_t version = 0;
    Rigidbody* body = nullptr;
};

// Bullet's predictive contacts would bounce a body a step early and lose the gap it had left; the
// swept integration alone stops a fast body at the surface, and the contact of the next step
// bounces it with its full speed.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

struct State {
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<DynamicsWorld> world;
    // By owner id, so each step meets them in one walk beside its groups.
    std::vector<std::unique_ptr<Proxy>> proxies;
    std::vector<ContactRecord> contacts;
    // Pairs whose surfaces were about to meet (Bullet's predictive contacts, which already slow the
    // bodies down), with the velocities from before that step: a contact that begins next keeps them.
    std::unordered_map<uint64_t, std::pair<Vector3, Vector3>> approaching, approachingBefore;
    std::unordered_map<uint64_t, size_t> contactIndex;
    // Scratch kept between steps so a step allocates little.
    std::vector<Rigidbody*> bodies;
    std::vector<Wanted> wanted;
    std::vector<HeldShape> heldShapes;
    std::vector<Group> grouped;
    std::vector<HeldShape> groupedHeldShapes;
    std::vector<std::pair<int, Proxy*>> pulls; // by depth in the hierarchy
    std::vector<std::unique_ptr<Proxy>> nextProxies, droppedProxies;
    // Statics only ever meet bodies, so while there are none their moves skip the broadphase;
    // the first step with a body boxes these first.
    std::vector<Proxy*> staleBoxes;
    // The owners of the root colliders of the last step, by collider id (walked beside the colliders).
    std::vector<CachedBody> owners, nextOwners;
};

State& S() {
    static State s;
    return s;
}

void DestroyProxy(State& s, Proxy& p) {
    if (p.object && s.world) s.world->removeRigidBody(p.object.get());
}

// The objects went first; the world and everything mirrored in it go with them.
const ResetWithRuntime stateReset{[] {
    State& s = S();
    for (auto& p : s.proxies) DestroyProxy(s, *p);
    s.proxies.clear();
    s.staleBoxes.clear();
    s.contacts.clear();
    s.owners.clear();
    s.world.reset();
    s.solver.reset();
    s.broadphase.reset();
    s.dispatcher.reset();
    s.configuration.reset();
}};

// Friction and bounce of each new contact point from the two colliders' materials, by the engine's
// combine rules (Bullet's own would multiply).
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const auto material = [](const btCollisionObjectWrapper* w, int index) -> const PhysicMaterial* {
        auto* proxy = static_cast<Proxy*>(w->getCollisionObject()->getUserPointer());
        if (!proxy) return nullptr;
        // A compound's child carries its index; a single shape answers with its one collider.
        const int child = w->getCollisionShape()->getUserIndex();
        Collider* c = proxy->ColliderAt(proxy->compound ? (child >= 0 ? child : index) : 0);
        return c ? c->sharedMaterial.get() : nullptr;
    };
    static const PhysicMaterial defaults; // outlives resets: constant engine defaults
    const PhysicMaterial* a = material(w0, index0);
    const PhysicMaterial* b = material(w1, index1);
    if (!a) a = &defaults;
    if (!b) b = &defaults;
    cp.m_combinedFriction =
        PhysicMaterial::Combine(a->dynamicFriction, a->frictionCombine, b->dynamicFriction, b->frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(a->bounciness, a->bounceCombine, b->bounciness, b->bounceCombine);
    return true;
}

btDiscreteDynamicsWorld& World() {
    State& s = S();
    if (!s.world) {
        s.configuration = std::make_unique<btDefaultCollisionConfiguration>();
        s.dispatcher = std::make_unique<btCollisionDispatcher>(s.configuration.get());
        s.broadphase = std::make_unique<btDbvtBroadphase>();
        s.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        s.world = std::make_unique<DynamicsWorld>(s.dispatcher.get(), s.broadphase.get(), s.solver.get(),
                                                  s.configuration.get());
        btContactSolverInfo& solver = s.world->getSolverInfo();
        solver.m_restitutionVelocityThreshold = RigidBodyWorld::BounceThreshold;
        // Overlaps are pushed apart by position alone: a bounce keeps exactly its speed.
        solver.m_splitImpulse = true;
        solver.m_splitImpulsePenetrationThreshold = 0.f;
        // Statics are re-boxed when they move; the rest Bullet keeps up itself.
        s.world->setForceUpdateAllAabbs(false);
        gContactAddedCallback = CombineMaterials;
    }
    return *s.world;
}

// The rigid body a collider belongs to, when that body takes part.
Rigidbody* OwnerBody(const Collider& c) {
    Rigidbody* body = c.attachedRigidbody();
    return body && body->IsAlive() && body->enableCalled() && body->gameObject()->activeInHierarchy() ? body : nullptr;
}

// From the collider's own frame when it sits on the owner's object (no float noise from a moving
// frame), else from the world shape brought into the owner's frame.
bool LocalHeldShape(Collider& c, const Transform& frame, HeldShape& held) {
    if (c.transform() != &frame) return false;
    WorldShape w;
    if (!c.LocalShape(frame.lossyScale(), w)) return false;
    held.kind = w.kind;
    switch (w.kind) {
    case ShapeKind::Sphere:
        held.position = w.center;
        held.radius = w.radius;
        return true;
    case ShapeKind::Capsule: {
        held.position = (w.p0 + w.p1) * 0.5f;
        const Vector3 along = w.p1 - w.p0;
        held.halfHeight = along.magnitude() * 0.5f;
        held.rotation =
            held.halfHeight > 0.f ? Quaternion::FromToRotation(Vector3::up(), along) : Quaternion::identity();
        held.radius = w.radius;
        return true;
    }
    case ShapeKind::Box:
        held.position = w.center;
        held.rotation = Quaternion::identity();
        held.half = w.half;
        return true;
    default: return false;
    }
}

HeldShape HeldShapeOf(Collider& c, const Transform& frame) {
    HeldShape held;
    held.collider = &c;
    held.colliderId = c.GetInstanceID();
    if (LocalHeldShape(c, frame, held)) return held;
    const WorldShape w = c.WorldShapeNow();
    held.kind = w.kind;
    const Vector3 origin = frame.position();
    const Quaternion inverse = Quaternion::Inverse(frame.rotation());
    switch (w.kind) {
    case ShapeKind::Sphere:
        held.position = inverse * (w.center - origin);
        held.radius = w.radius;
        break;
    case ShapeKind::Capsule: {
        held.position = inverse * ((w.p0 + w.p1) * 0.5f - origin);
        const Vector3 along = inverse * (w.p1 - w.p0);
        held.halfHeight = along.magnitude() * 0.5f;
        held.rotation =
            held.halfHeight > 0.f ? Quaternion::FromToRotation(Vector3::up(), along) : Quaternion::identity();
        held.radius = w.radius;
        break;
    }
    case ShapeKind::Box: {
        held.position = inverse * (w.center - origin);
        held.rotation = inverse * Quaternion::LookRotation(w.axis[2], w.axis[1]);
        held.half = w.half;
        break;
    }
    case ShapeKind::Mesh: {
        auto& mesh = static_cast<MeshCollider&>(c);
        held.mesh = &mesh;
        held.triangles = mesh.triangleCount();
        held.meshScale = c.transform()->lossyScale();
        break;
    }
    }
    return held;
}

std::unique_ptr<btCollisionShape> MakeShape(Proxy& p, const HeldShape& held, const Transform& frame, bool convex,
                                            btTransform& local) {
    local.setIdentity();
    local.setOrigin(Bt(held.position));
    std::unique_ptr<btCollisionShape> shape;
    switch (held.kind) {
    case ShapeKind::Sphere: shape = std::make_unique<btSphereShape>(std::max(held.radius, 0.0005f)); break;
    case ShapeKind::Capsule:
        local.setRotation(Bt(held.rotation));
        shape = std::make_unique<btCapsuleShape>(std::max(held.radius, 0.0005f), held.halfHeight * 2.f);
        break;
    case ShapeKind::Box:
        local.setRotation(Bt(held.rotation));
        shape = std::make_unique<btBoxShape>(Bt(Vector3::Max(held.half, Vector3(0.0005f, 0.0005f, 0.0005f))));
        break;
    case ShapeKind::Mesh: {
        // The triangles in the owner's frame, as they stand now.
        const WorldShape w = held.collider->WorldShapeNow();
        local.setIdentity();
        if (!w.triangles || w.triangles->empty()) return nullptr;
        const Vector3 origin = frame.position();
        const Quaternion inverse = Quaternion::Inverse(frame.rotation());
        const auto toLocal = [&](const Vector3& v) { return Bt(inverse * (v - origin)); };
        if (convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const Triangle& t : *w.triangles) {
                hull->addPoint(toLocal(t.a), false);
                hull->addPoint(toLocal(t.b), false);
                hull->addPoint(toLocal(t.c), false);
            }
            hull->recalcLocalAabb();
            shape = std::move(hull);
        } else {
            auto mesh = std::make_unique<btTriangleMesh>();
            for (const Triangle& t : *w.triangles) mesh->addTriangle(toLocal(t.a), toLocal(t.b), toLocal(t.c));
            shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            p.meshes.push_back(std::move(mesh));
        }
        break;
    }
    }
    return shape;
}

Motion MotionOf(const Rigidbody* body) {
    if (!body) return Motion::Static;
    return body->isKinematic ? Motion::Kinematic : Motion::Dynamic;
}

btTransform PoseOf(const Vector3& position, const Quaternion& rotation) {
    btTransform x;
    x.setOrigin(Bt(position));
    x.setRotation(Bt(rotation));
    return x;
}
btTransform PoseOf(const Transform& t) { return PoseOf(t.position(), t.rotation()); }

// Makes the Bullet body again from the wanted shapes and the body's settings.
void Build(State& s, Proxy& p, const HeldShape* first, size_t count, Rigidbody* body, Transform& frame) {
    btDiscreteDynamicsWorld& world = World();
    Vector3 keepVelocity = p.readVelocity, keepAngular = p.readAngular;
    if (p.object) world.removeRigidBody(p.object.get());
    ++p.builds;
    p.object.reset();
    p.compound.reset();
    p.shapes.clear();
    p.meshes.clear();
    p.colliders.clear();
    p.motion = MotionOf(body);
    p.heldShapes.assign(first, first + count);
    p.frame = Ref<Transform>(&frame);
    p.mass = body ? (body->mass > 0.f ? body->mass : 1.f) : 0.f;
    p.constraints = body ? body->constraints : RigidbodyConstraints::None;

    const bool dynamic = p.motion == Motion::Dynamic;
    btCollisionShape* shape = nullptr;
    std::vector<std::pair<std::unique_ptr<btCollisionShape>, btTransform>> made;
    for (const HeldShape& held : p.heldShapes) {
        btTransform local;
        if (auto child = MakeShape(p, held, frame, dynamic, local)) {
            child->setUserIndex(static_cast<int>(made.size()));
            p.colliders.emplace_back(held.collider);
            made.emplace_back(std::move(child), local);
        }
    }
    bool noShape = made.empty();
    if (noShape) {
        // A body without colliders still moves; it meets nothing.
        made.emplace_back(std::make_unique<btSphereShape>(0.05f), btTransform::getIdentity());
    }
    if (made.size() == 1 && made[0].second == btTransform::getIdentity()) {
        shape = made[0].first.get();
        p.shapes.push_back(std::move(made[0].first));
    } else {
        p.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(made.size()));
        for (auto& [child, local] : made) {
            p.compound->addChildShape(local, child.get());
            p.shapes.push_back(std::move(child));
        }
        shape = p.compound.get();
    }

    btVector3 inertia(0, 0, 0);
    const float mass = dynamic ? p.mass : 0.f;
    if (dynamic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = PoseOf(frame);
    info.m_friction = 0.6f;
    info.m_restitution = 0.f;
    info.m_linearDamping = 0.f;
    info.m_angularDamping = 0.f;
    if (p.motion == Motion::Kinematic) {
        p.motionState = std::make_unique<btDefaultMotionState>(info.m_startWorldTransform);
        info.m_motionState = p.motionState.get();
    } else {
        p.motionState.reset();
    }
    p.object = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *p.object;
    rb.setUserPointer(&p);
    int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (p.motion == Motion::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setActivationState(DISABLE_DEACTIVATION);
    }
    if (noShape) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    // Gravity is each body's own (its useGravity).
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (dynamic) {
        const Vector3 f(HasFlag(p.constraints, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                        HasFlag(p.constraints, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                        HasFlag(p.constraints, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f);
        const Vector3 g(HasFlag(p.constraints, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                        HasFlag(p.constraints, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                        HasFlag(p.constraints, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f);
        rb.setLinearFactor(Bt(f));
        rb.setAngularFactor(Bt(g));
        // Small fast bodies sweep: a step longer than half their size is tested along its path.
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 size = mx - mn;
        const float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()})) * 0.5f;
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.9f);
        rb.setLinearVelocity(Bt(keepVelocity));
        rb.setAngularVelocity(Bt(keepAngular));
    }
    if (noShape) world.addRigidBody(&rb, 0, 0);
    else world.addRigidBody(&rb);
    p.writtenPosition = frame.position();
    p.writtenRotation = frame.rotation();
    (void)s;
}

bool HeldShapesMatch(const std::vector<HeldShape>& a, const HeldShape* b, size_t count) {
    if (a.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!a[i].Matches(b[i])) return false;
    return true;
}

bool NeedsBuild(const Proxy& p, const HeldShape* heldShapes, size_t count, const Rigidbody* body) {
    if (!p.object || MotionOf(body) != p.motion || !HeldShapesMatch(p.heldShapes, heldShapes, count)) return true;
    if (body && ((body->mass > 0.f ? body->mass : 1.f) != p.mass || body->constraints != p.constraints)) return true;
    return false;
}

Vector3 Frozen(Vector3 v, RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
               RigidbodyConstraints z) {
    if (HasFlag(c, x)) v.x = 0.f;
    if (HasFlag(c, y)) v.y = 0.f;
    if (HasFlag(c, z)) v.z = 0.f;
    return v;
}

// Before the step: the body's fields and a transform moved by code go into Bullet.
void Push(State& s, Proxy& p, Rigidbody* body, Transform& frame, float dt, bool boxStatics) {
    btRigidBody& rb = *p.object;
    const Vector3 position = frame.position();
    const Quaternion rotation = frame.rotation();
    const bool moved = !Same(position, p.writtenPosition) || !Same(rotation, p.writtenRotation);
    switch (p.motion) {
    case Motion::Static:
        if (moved) {
            rb.setWorldTransform(PoseOf(position, rotation));
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            p.writtenPosition = position;
            p.writtenRotation = rotation;
            if (boxStatics) {
                World().updateSingleAabb(&rb);
            } else if (!p.boxStale) {
                p.boxStale = true;
                s.staleBoxes.push_back(&p);
            }
        }
        break;
    case Motion::Kinematic: {
        btTransform target = PoseOf(position, rotation);
        Vector3 moveTo;
        p.kinematicMoved = body->TakeMove(moveTo);
        if (p.kinematicMoved) target.setOrigin(Bt(moveTo));
        body->TakeAcceleration();
        p.motionState->setWorldTransform(target);
        break;
    }
    case Motion::Dynamic: {
        Vector3 moveTo;
        btTransform pose = PoseOf(position, rotation);
        bool teleport = moved;
        if (body->TakeMove(moveTo)) {
            pose.setOrigin(Bt(moveTo));
            teleport = true;
        }
        if (teleport) {
            rb.setCenterOfMassTransform(pose);
            rb.activate(true);
        }
        const RigidbodyConstraints c = body->constraints;
        Vector3 v = body->velocity + body->TakeAcceleration() * dt;
        v = Frozen(v, c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                   RigidbodyConstraints::FreezePositionZ);
        Vector3 w = Frozen(body->angularVelocity, c, RigidbodyConstraints::FreezeRotationX,
                           RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ);
        // Only a velocity set by code wakes a resting body.
        if (!Same(v, p.readVelocity) || !Same(w, p.readAngular)) rb.activate(true);
        // Bullet's damping, v x (1 - d)^dt, with d chosen so that it takes drag x dt off per step.
        const float linear = body->drag > 0.f ? 1.f - std::exp(-body->drag) : 0.f;
        const float angular = body->angularDrag > 0.f ? 1.f - std::exp(-body->angularDrag) : 0.f;
        if (linear != static_cast<float>(rb.getLinearDamping()) ||
            angular != static_cast<float>(rb.getAngularDamping()))
            rb.setDamping(linear, angular);
        rb.setLinearVelocity(Bt(v));
        rb.setAngularVelocity(Bt(w));
        rb.setGravity(body->useGravity ? Bt(Physics::gravity) : btVector3(0, 0, 0));
        p.velocityBefore = v;
        break;
    }
    }
    if (p.motion != Motion::Dynamic) p.velocityBefore = Vector3::zero();
}

// After the step: dynamic bodies to their transforms and fields.
void Pull(Proxy& p, Rigidbody* body, Transform& frame) {
    btRigidBody& rb = *p.object;
    if (p.motion == Motion::Kinematic) {
        p.velocityBefore = Ours(rb.getLinearVelocity());
        if (p.kinematicMoved) {
            frame.setPosition(Ours(rb.getWorldTransform().getOrigin()));
            p.writtenPosition = frame.position();
            p.writtenRotation = frame.rotation();
        }
        return;
    }
    if (p.motion != Motion::Dynamic) return;
    p.readVelocity = Ours(rb.getLinearVelocity());
    p.readAngular = Ours(rb.getAngularVelocity());
    body->velocity = p.readVelocity;
    body->angularVelocity = p.readAngular;
    if (!rb.isActive()) return;
    const btTransform& x = rb.getWorldTransform();
    frame.setPosition(Ours(x.getOrigin()));
    if (!HasFlag(p.constraints, RigidbodyConstraints::FreezeRotation)) frame.setRotation(Ours(x.getRotation()));
    // What the transform reads back, so the next push sees no move by code.
    p.writtenPosition = frame.position();
    p.writtenRotation = frame.rotation();
}

// The body a root collider belongs to, cached while no body joins or leaves (only a body on its
// own object can be it); other colliders look it up each time. Colliders come in id order, so the
// last step's cache is walked beside them with `cursor`.
Rigidbody* CachedOwner(State& s, Collider& c, size_t& cursor) {
    if (c.transform()->parent()) return OwnerBody(c);
    const int id = c.GetInstanceID();
    const uint64_t version = PhysicsWorld::BodiesVersion();
    while (cursor < s.owners.size() && s.owners[cursor].colliderId < id) ++cursor;
    const bool cached =
        cursor < s.owners.size() && s.owners[cursor].colliderId == id && s.owners[cursor].version == version;
    Rigidbody* body = cached ? s.owners[cursor].body : OwnerBody(c);
    s.nextOwners.push_back(CachedBody{id, version, body});
    return body;
}

// Brings the proxies up to the colliders and bodies that take part now, in owner id order.
void Mirror(State& s, const std::vector<Collider*>& colliders, float dt) {
    s.wanted.clear();
    s.heldShapes.clear();
    s.nextOwners.clear();
    size_t ownerCursor = 0;
    for (Collider* c : colliders) {
        if (c->isTrigger) continue;
        Rigidbody* body = CachedOwner(s, *c, ownerCursor);
        Transform* frame = body ? body->transform() : c->transform();
        s.wanted.push_back(
            Wanted{body ? body->GetInstanceID() : c->GetInstanceID(), body, frame, s.heldShapes.size(), 1});
        s.heldShapes.push_back(HeldShapeOf(*c, *frame));
    }
    std::swap(s.owners, s.nextOwners);
    const size_t fromColliders = s.wanted.size();
    // Bodies without colliders fall all the same.
    PhysicsWorld::Bodies(s.bodies);
    for (Rigidbody* body : s.bodies)
        if (body->gameObject()->activeInHierarchy())
            s.wanted.push_back(Wanted{body->GetInstanceID(), body, body->transform(), 0, 0});
    // Colliders come in id order; an owner's stay in that order among themselves. Owners mostly
    // follow their colliders' order, so two sorted runs merge.
    const auto byId = [](const Wanted& x, const Wanted& y) { return x.id < y.id; };
    const auto middle = s.wanted.begin() + static_cast<std::ptrdiff_t>(fromColliders);
    if (std::is_sorted(s.wanted.begin(), middle, byId))
        std::inplace_merge(s.wanted.begin(), middle, s.wanted.end(), byId);
    else std::stable_sort(s.wanted.begin(), s.wanted.end(), byId);
    s.grouped.clear();
    s.groupedHeldShapes.clear();
    // Mostly every owner holds one collider, already in order: the groups then read the shapes
    // where they were taken, without a second copy.
    bool inPlace = s.wanted.size() == fromColliders;
    for (size_t k = 0; inPlace && k < s.wanted.size(); ++k)
        inPlace = s.wanted[k].first == k && (k == 0 || s.wanted[k - 1].id < s.wanted[k].id);
    if (inPlace) {
        for (const Wanted& w : s.wanted) s.grouped.push_back(Group{w.id, w.body, w.frame, w.first, 1});
    } else {
        for (const Wanted& w : s.wanted) {
            if (s.grouped.empty() || s.grouped.back().id != w.id)
                s.grouped.push_back(Group{w.id, w.body, w.frame, s.groupedHeldShapes.size(), 0});
            if (!w.count) continue;
            s.groupedHeldShapes.push_back(s.heldShapes[w.first]);
            ++s.grouped.back().count;
        }
    }
    const std::vector<HeldShape>& shapesOfGroups = inPlace ? s.heldShapes : s.groupedHeldShapes;

    // Groups and proxies are both in owner id order: one walk keeps, makes and drops them.
    s.nextProxies.clear();
    s.droppedProxies.clear();
    size_t kept = 0;
    const bool boxStatics =
        std::any_of(s.grouped.begin(), s.grouped.end(), [](const Group& g) { return g.body != nullptr; });
    if (boxStatics) {
        for (Proxy* p : s.staleBoxes) {
            if (p->object) World().updateSingleAabb(p->object.get());
            p->boxStale = false;
        }
        s.staleBoxes.clear();
    }
    for (Group& g : s.grouped) {
        while (kept < s.proxies.size() && s.proxies[kept]->ownerId < g.id)
            s.droppedProxies.push_back(std::move(s.proxies[kept++]));
        std::unique_ptr<Proxy> slot;
        if (kept < s.proxies.size() && s.proxies[kept]->ownerId == g.id) {
            slot = std::move(s.proxies[kept++]);
        } else {
            slot = std::make_unique<Proxy>();
            slot->ownerId = g.id;
        }
        Proxy& p = *slot;
        s.nextProxies.push_back(std::move(slot));
        if (p.body.get() != g.body) p.body = Ref<Rigidbody>(g.body);
        const HeldShape* heldShapes = shapesOfGroups.data() + g.first;
        if (NeedsBuild(p, heldShapes, g.count, g.body)) Build(s, p, heldShapes, g.count, g.body, *g.frame);
        Push(s, p, g.body, *g.frame, dt, boxStatics);
    }
    while (kept < s.proxies.size()) s.droppedProxies.push_back(std::move(s.proxies[kept++]));
    std::swap(s.proxies, s.nextProxies);
    for (auto& p : s.droppedProxies) {
        if (p->boxStale) std::erase(s.staleBoxes, p.get());
        DestroyProxy(s, *p);
    }
    s.droppedProxies.clear();
}

Proxy* FindProxy(State& s, int ownerId) {
    auto it = std::lower_bound(s.proxies.begin(), s.proxies.end(), ownerId,
                               [](const std::unique_ptr<Proxy>& p, int id) { return p->ownerId < id; });
    return it != s.proxies.end() && (*it)->ownerId == ownerId ? it->get() : nullptr;
}

Proxy* ProxyOf(const btCollisionObject* o) { return static_cast<Proxy*>(o->getUserPointer()); }

bool KeyLess(const ContactRecord& x, const ContactRecord& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

uint64_t PairKey(int a, int b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

void GatherContacts(State& s) {
    std::vector<ContactRecord> before = std::move(s.contacts);
    s.contacts.clear();
    s.contactIndex.clear();
    std::swap(s.approaching, s.approachingBefore);
    s.approaching.clear();
    btDispatcher& dispatcher = *s.world->getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        Proxy* p0 = ProxyOf(manifold->getBody0());
        Proxy* p1 = ProxyOf(manifold->getBody1());
        if (!p0 || !p1) continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            Collider* c0 = p0->ColliderAt(pt.m_index0);
            Collider* c1 = p1->ColliderAt(pt.m_index1);
            if (!IsAlive(c0) || !IsAlive(c1)) continue;
            const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            Proxy* pa = swap ? p1 : p0;
            Proxy* pb = swap ? p0 : p1;
            if (pt.getDistance() > RigidBodyWorld::ContactOffset) {
                s.approaching.try_emplace(PairKey(a->GetInstanceID(), b->GetInstanceID()), pa->velocityBefore,
                                          pb->velocityBefore);
                continue;
            }
            // Bullet's normal points from body 1 to body 0.
            const Vector3 normal = Ours(pt.m_normalWorldOnB) * (swap ? -1.f : 1.f);
            const Vector3 point = (Ours(pt.getPositionWorldOnA()) + Ours(pt.getPositionWorldOnB())) * 0.5f;
            auto [slot, added] =
                s.contactIndex.try_emplace(PairKey(a->GetInstanceID(), b->GetInstanceID()), s.contacts.size());
            if (added) {
                ContactRecord r;
                r.idA = a->GetInstanceID();
                r.idB = b->GetInstanceID();
                r.a = Ref<Collider>(a);
                r.b = Ref<Collider>(b);
                r.bodyA = pa->body;
                r.bodyB = pb->body;
                r.goA = Ref<GameObject>(a->gameObject());
                r.goB = Ref<GameObject>(b->gameObject());
                r.velocityA = pa->velocityBefore;
                r.velocityB = pb->velocityBefore;
                s.contacts.push_back(std::move(r));
            }
            ContactRecord& record = s.contacts[slot->second];
            record.points.push_back(
                ContactPoint{point, normal, static_cast<float>(pt.getDistance()), record.a, record.b});
        }
    }
    std::sort(s.contacts.begin(), s.contacts.end(), KeyLess);
    // A pair already touching keeps the velocities it met with; one that was approaching takes those.
    size_t j = 0;
    for (ContactRecord& r : s.contacts) {
        while (j < before.size() && KeyLess(before[j], r)) ++j;
        if (j < before.size() && before[j].idA == r.idA && before[j].idB == r.idB) {
            r.velocityA = before[j].velocityA;
            r.velocityB = before[j].velocityB;
        } else if (auto it = s.approachingBefore.find(PairKey(r.idA, r.idB)); it != s.approachingBefore.end()) {
            r.velocityA = it->second.first;
            r.velocityB = it->second.second;
        }
    }
}

} // namespace

void RigidBodyWorld::Step(float dt, const std::vector<Collider*>& colliders) {
    State& s = S();
    if (dt <= 0.f) return;
    btDiscreteDynamicsWorld& world = World();
    Mirror(s, colliders, dt);
    JointWorld::Attach(world);
    world.stepSimulation(dt, 0, dt);
    JointWorld::Detach(world);
    // Parents first: writing a body moves the bodies below it (a ragdoll's limbs), which are then
    // set to their own poses.
    s.pulls.clear();
    bool nested = false;
    for (auto& p : s.proxies) {
        Transform* frame = p->frame.get();
        if (!p->object || !frame || !p->body) continue;
        int depth = 0;
        for (const Transform* up = frame->parent(); up; up = up->parent()) ++depth;
        nested = nested || depth > 0;
        s.pulls.emplace_back(depth, p.get());
    }
    if (nested)
        std::stable_sort(s.pulls.begin(), s.pulls.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, p] : s.pulls) Pull(*p, p->body.get(), *p->frame);
    GatherContacts(s);
}

uint32_t RigidBodyWorld::BuildOf(const Rigidbody& body) {
    State& s = S();
    const Proxy* p = FindProxy(s, body.GetInstanceID());
    return p && p->body.get() == &body ? p->builds : 0;
}

const std::vector<ContactRecord>& RigidBodyWorld::Contacts() { return S().contacts; }

btDiscreteDynamicsWorld* RigidBodyWorld::Existing() { return S().world.get(); }

btRigidBody* RigidBodyWorld::BodyOf(const Rigidbody& body) {
    State& s = S();
    const Proxy* p = FindProxy(s, body.GetInstanceID());
    return p && p->body.get() == &body ? p->object.get() : nullptr;
}

} // namespace physics
} // namespace engine
