// The one Box2D world of the runtime (a new one after a reset) and the lists of colliders and bodies
// in it; stepped after each fixed step. Internal to platform/physics2d (and its benchmark).
#pragma once

#include <cstdint>
#include <vector>

class b2World;

namespace engine {
class Collider2D;
class Rigidbody2D;
} // namespace engine

namespace engine::physics2d {

struct ContactRecord;
struct TriggerPair;

class PhysicsWorld2D {
public:
    static constexpr int VelocityIterations = 8;
    static constexpr int PositionIterations = 3;

    // Made on first use; registers the fixed-step hook.
    static b2World& World();
    // The world when one exists; null before the first collider or body of the runtime.
    static b2World* Existing();
    // Changes with every new world: a body or fixture of another generation is gone.
    static uint32_t Generation();
    static bool Has(uint32_t generation);

    static void AddCollider(Collider2D* c);
    static void RemoveCollider(Collider2D* c);
    static void AddBody(Rigidbody2D* b);
    static void RemoveBody(Rigidbody2D* b);
    // A body asked to move: the next step runs the move passes.
    static void NoteMovePending();

    // Moves bodies and fixtures to their transforms when any transform was written since the last sync.
    static void SyncTransforms();
    // Steps the world, then delivers the collision messages and runs and delivers the trigger pass.
    static void Step(float dt);

private:
    static std::vector<TriggerPair> FindTriggerPairs();
    static std::vector<TriggerPair> StillTriggerPairs();
    static void DeliverCollision(const ContactRecord& r, int kind);
    static void DeliverTrigger(const TriggerPair& p, int kind);
};

} // namespace engine::physics2d
