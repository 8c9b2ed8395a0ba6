#include "platform/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <memory>

#include "platform/object/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine::physics2d {
namespace {

struct State {
    std::unique_ptr<b2World> world;
    uint32_t generation = 0;
    // Swap-removed; each entry knows its slot. Members leave in their OnDisable or destructor.
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    uint64_t syncedPoseVersion = ~uint64_t{0};
    // Expires when the runtime is reset (which clears the frame hooks).
    std::weak_ptr<int> hookToken;
};

State& S() {
    // outlives resets: the generation must keep growing so a stale body is never taken for a new one.
    // Never destroyed, so a collider freed during exit still finds its lists.
    static State* s = new State;
    return *s;
}
// The objects went first (their colliders and bodies left the world); then the world goes.
const ResetWithRuntime stateReset{[] {
    State& s = S();
    s.world.reset();
    s.colliders.clear();
    s.bodies.clear();
    s.syncedPoseVersion = ~uint64_t{0};
    ++s.generation;
}};

} // namespace

b2World& PhysicsWorld2D::World() {
    State& s = S();
    if (!s.world) {
        s.world = std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
        s.syncedPoseVersion = ~uint64_t{0};
    }
    if (s.hookToken.expired()) {
        auto token = std::make_shared<int>(0);
        s.hookToken = token;
        FrameHooks::Add(FramePhase::AfterFixedStep, [token] { PhysicsWorld2D::Step(Time::fixedDeltaTime()); });
    }
    return *s.world;
}

b2World* PhysicsWorld2D::Existing() { return S().world.get(); }

uint32_t PhysicsWorld2D::Generation() { return S().generation; }

bool PhysicsWorld2D::Has(uint32_t generation) {
    const State& s = S();
    return s.world && s.generation == generation;
}

// Members keep their slot in the list, so leaving is a swap with the last one.
void PhysicsWorld2D::AddCollider(Collider2D* c) {
    State& s = S();
    if (c->slot_ >= 0) return;
    c->slot_ = static_cast<int>(s.colliders.size());
    s.colliders.push_back(c);
    s.syncedPoseVersion = ~uint64_t{0};
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    State& s = S();
    const int slot = c->slot_;
    if (slot < 0 || slot >= static_cast<int>(s.colliders.size()) || s.colliders[static_cast<size_t>(slot)] != c) return;
    s.colliders[static_cast<size_t>(slot)] = s.colliders.back();
    s.colliders[static_cast<size_t>(slot)]->slot_ = slot;
    s.colliders.pop_back();
    c->slot_ = -1;
}

void PhysicsWorld2D::AddBody(Rigidbody2D* b) {
    State& s = S();
    if (b->slot_ >= 0) return;
    b->slot_ = static_cast<int>(s.bodies.size());
    s.bodies.push_back(b);
    s.syncedPoseVersion = ~uint64_t{0};
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* b) {
    State& s = S();
    const int slot = b->slot_;
    if (slot < 0 || slot >= static_cast<int>(s.bodies.size()) || s.bodies[static_cast<size_t>(slot)] != b) return;
    s.bodies[static_cast<size_t>(slot)] = s.bodies.back();
    s.bodies[static_cast<size_t>(slot)]->slot_ = slot;
    s.bodies.pop_back();
    b->slot_ = -1;
}

void PhysicsWorld2D::SyncTransforms() {
    State& s = S();
    const uint64_t version = Transform::poseVersion();
    if (version == s.syncedPoseVersion) return;
    for (Rigidbody2D* b : s.bodies) b->Sync();
    for (Collider2D* c : s.colliders) c->Sync();
    // The syncs write no transform, so nothing moved since the reading.
    s.syncedPoseVersion = version;
}

void PhysicsWorld2D::Step(float dt) {
    State& s = S();
    if (!s.world || dt <= 0.f) return;
    SyncTransforms();
    s.world->SetGravity(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
    s.world->Step(dt, VelocityIterations, PositionIterations);
    // Write-backs go through the transforms' setters, so the next query syncs again.
    std::vector<Rigidbody2D*> bodies = s.bodies;
    for (Rigidbody2D* b : bodies) b->WriteBack();
}

} // namespace engine::physics2d
