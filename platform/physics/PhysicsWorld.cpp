/*
 * Keeps id-sorted lists of the registered colliders and bodies and runs the fixed step over them.
 * The first registration installs a frame hook, which takes a snapshot of the participating
 * colliders, hands it to the rigid-body world and then looks for overlapping trigger pairs in that
 * same snapshot. Comparing these pairs with the ones kept from the last step yields exits, enters
 * and stays, which are all queued before a trigger handler runs. The lists, the pairs and the
 * hook's token share one static State that starts afresh with the runtime.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/CollisionPass.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/RigidBodyWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine::physics {
namespace {

struct ColliderEntry {
    int id;
    Ref<Collider> collider;
};

struct BodyEntry {
    int id;
    Ref<Rigidbody> body;
};

// One trigger contact; side a has the lower instance id. The objects are kept apart from the
// colliders so that an exit still reaches an object whose collider alone was destroyed.
struct Pair {
    int idA, idB;
    Ref<Collider> a, b;
    // bodyA and bodyB stay null when there is no attached body or when it sits on the collider's
    // own object.
    Ref<GameObject> goA, goB, bodyA, bodyB;
};

enum class Kind { Enter, Stay, Exit };

struct Message {
    Ref<MonoBehaviour> target;
    Kind kind;
    Ref<Collider> other;
};

struct State {
    std::vector<ColliderEntry> colliders; // sorted by id
    std::vector<BodyEntry> bodies;        // sorted by id
    std::vector<Pair> pairs;              // sorted by (idA, idB)
    uint64_t bodiesVersion = 1;
    std::vector<Collider*> stepColliders; // scratch of the fixed step
    // Expires when the runtime is reset (which clears the frame hooks): the world starts over.
    std::weak_ptr<int> hookToken;
};

State& S() {
    static State s;
    return s;
}
// The colliders and bodies went with the objects; the frame hook goes with the hooks.
const ResetWithRuntime stateReset{[] { S() = State{}; }};

// Has to run before an insertion: when the token has expired it empties the lists and the grid,
// which would otherwise lose the new entry too.
void EnsureHook() {
    State& s = S();
    if (!s.hookToken.expired()) return;
    s.colliders.clear();
    s.bodies.clear();
    s.pairs.clear();
    ColliderGrid::Clear();
    // The hook's lambda holds the token and State only watches it, so dropping the hook is what
    // expires it.
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    FrameHooks::Add(FramePhase::AfterFixedStep, [token] { PhysicsWorld::StepFixed(); });
}

// Binary search finds the slot that keeps the list sorted: id 5 goes into 2, 4, 9 just before 9.
// An id already listed leaves the list unchanged.
template <class Entry, class T, class Member> void InsertById(std::vector<Entry>& list, T* obj, Member member) {
    int id = obj->GetInstanceID();
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const Entry& e, int v) { return e.id < v; });
    if (it != list.end() && it->id == id) return;
    Entry e{};
    e.id = id;
    e.*member = Ref<T>(obj);
    list.insert(it, std::move(e));
}

template <class Entry> void EraseById(std::vector<Entry>& list, int id) {
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const Entry& e, int v) { return e.id < v; });
    if (it != list.end() && it->id == id) list.erase(it);
}

// Tested at each snapshot, so a disabled collider or an inactive object drops out even while still
// registered, and its trigger pairs then end with an exit.
bool Participates(const Collider* c) {
    return c && c->IsAlive() && c->enabled() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Null for a body on the collider's own object, since that object is already a receiver and would
// get each message twice.
GameObject* BodyObject(Collider* c) {
    Rigidbody* rb = c->attachedRigidbody();
    return rb && rb->gameObject() != c->gameObject() ? rb->gameObject() : nullptr;
}

void AddReceivers(std::vector<Message>& out, GameObject* go, Kind kind, const Ref<Collider>& other) {
    if (!IsAlive(go)) return;
    for (MonoBehaviour* mb : go->GetComponents<MonoBehaviour>())
        if (dynamic_cast<ITriggerReceiver*>(mb)) out.push_back(Message{Ref<MonoBehaviour>(mb), kind, other});
}

// Each side is told about the other side's collider, first on the collider's object and then on
// its body's object.
void AddPairMessages(std::vector<Message>& out, const Pair& p, Kind kind) {
    AddReceivers(out, p.goA.get(), kind, p.b);
    AddReceivers(out, p.bodyA.get(), kind, p.b);
    AddReceivers(out, p.goB.get(), kind, p.a);
    AddReceivers(out, p.bodyB.get(), kind, p.a);
}

bool KeyLess(const Pair& x, const Pair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

std::vector<Pair> FindPairs(const std::vector<Collider*>& list) {
    std::vector<Pair> pairs;
    // Each pair needs at least one trigger, so without one the shapes are not even computed.
    if (std::none_of(list.begin(), list.end(), [](const Collider* c) { return c->isTrigger; })) return pairs;
    // Shapes, bodies and movers once per collider: the pair loop below is quadratic.
    std::vector<WorldShape> shapes;
    std::vector<Rigidbody*> bodies;
    std::vector<char> moves;
    shapes.reserve(list.size());
    bodies.reserve(list.size());
    moves.reserve(list.size());
    for (Collider* c : list) {
        shapes.push_back(c->WorldShapeNow());
        bodies.push_back(c->attachedRigidbody());
        // A side counts for trigger messages when it moves as a body: a rigid body or a controller.
        moves.push_back(bodies.back() != nullptr || dynamic_cast<CharacterController*>(c) != nullptr);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Collider* a = list[i];
        if (!a->isTrigger) continue;
        for (size_t j = 0; j < list.size(); ++j) {
            Collider* b = list[j];
            // With triggers at 1 and 4, the pair is taken at i = 1, j = 4 and skipped at i = 4, j
            // = 1. A plain collider is taken at any j, because the outer loop passes over it.
            if (i == j || (b->isTrigger && j < i)) continue; // two triggers: once
            if (a->gameObject() == b->gameObject()) continue;
            if (bodies[i] && bodies[i] == bodies[j]) continue;
            if (!moves[i] && !moves[j]) continue;
            if (!ShapesOverlap(shapes[i], shapes[j])) continue;
            // Ordering by id gives a contact the same key in every step, whichever side was found
            // first.
            Collider* lo = a->GetInstanceID() < b->GetInstanceID() ? a : b;
            Collider* hi = lo == a ? b : a;
            pairs.push_back(Pair{lo->GetInstanceID(), hi->GetInstanceID(), Ref<Collider>(lo), Ref<Collider>(hi),
                                 Ref<GameObject>(lo->gameObject()), Ref<GameObject>(hi->gameObject()),
                                 Ref<GameObject>(BodyObject(lo)), Ref<GameObject>(BodyObject(hi))});
        }
    }
    std::sort(pairs.begin(), pairs.end(), KeyLess);
    return pairs;
}

// The target is looked up again just before its call. The other collider may be null, as in an
// exit caused by its destruction, and an exception is logged so that the remaining messages still
// go out.
void Deliver(const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        MonoBehaviour* target = m.target.get();
        if (!target) continue; // destroyed by an earlier handler
        auto* receiver = dynamic_cast<ITriggerReceiver*>(target);
        Collider* other = m.other.get();
        try {
            switch (m.kind) {
            case Kind::Enter: receiver->OnTriggerEnter(other); break;
            case Kind::Stay: receiver->OnTriggerStay(other); break;
            case Kind::Exit: receiver->OnTriggerExit(other); break;
            }
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
}

} // namespace

void PhysicsWorld::AddCollider(Collider* c) {
    EnsureHook();
    InsertById(S().colliders, c, &ColliderEntry::collider);
    ColliderGrid::Add(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    EraseById(S().colliders, c->GetInstanceID());
    ColliderGrid::Remove(c);
}

void PhysicsWorld::AddBody(Rigidbody* b) {
    EnsureHook();
    InsertById(S().bodies, b, &BodyEntry::body);
    ++S().bodiesVersion;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    EraseById(S().bodies, b->GetInstanceID());
    ++S().bodiesVersion;
}

uint64_t PhysicsWorld::BodiesVersion() { return S().bodiesVersion; }

// Looks at registered bodies whether or not their objects are active.
bool PhysicsWorld::AnyDynamicBody() {
    for (auto& e : S().bodies)
        if (Rigidbody* b = e.body.get(); b && !b->isKinematic) return true;
    return false;
}

void PhysicsWorld::Colliders(std::vector<Collider*>& out) {
    out.clear();
    State& s = S();
    if (s.hookToken.expired()) return; // reset since: nothing registered is alive
    for (auto& e : s.colliders)
        if (Collider* c = e.collider.get(); Participates(c)) out.push_back(c);
}

void PhysicsWorld::Bodies(std::vector<Rigidbody*>& out) {
    out.clear();
    State& s = S();
    if (s.hookToken.expired()) return;
    for (auto& e : s.bodies)
        if (Rigidbody* b = e.body.get(); b && b->IsAlive()) out.push_back(b);
}

void PhysicsWorld::StepFixed() {
    State& s = S();
    // The rigid-body step writes poses only, so the trigger pass below shares its snapshot.
    Colliders(s.stepColliders);
    RigidBodyWorld::Step(Time::fixedDeltaTime(), s.stepColliders);

    // Exits first, then enters, then stays, each in pair order.
    std::vector<Pair> now = FindPairs(s.stepColliders);
    std::vector<Message> exits, enters, stays;
    size_t i = 0, j = 0;
    // Walks two sorted lists side by side. With old pairs (1,5), (2,3) and new pairs (2,3), (2,7),
    // it queues an exit for (1,5), a stay for (2,3) and an enter for (2,7).
    while (i < s.pairs.size() || j < now.size()) {
        if (j == now.size() || (i < s.pairs.size() && KeyLess(s.pairs[i], now[j]))) {
            AddPairMessages(exits, s.pairs[i++], Kind::Exit);
        } else if (i == s.pairs.size() || KeyLess(now[j], s.pairs[i])) {
            AddPairMessages(enters, now[j++], Kind::Enter);
        } else {
            AddPairMessages(stays, now[j], Kind::Stay);
            ++i;
            ++j;
        }
    }
    // Stored before delivery, because handlers may add or remove colliders; such changes show up
    // in the next step's comparison.
    s.pairs = std::move(now);
    Deliver(exits);
    Deliver(enters);
    Deliver(stays);
    StepCollisions();
}

} // namespace engine::physics
