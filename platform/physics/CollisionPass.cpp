// Contacts between solid colliders, kept from one fixed step to the next for enter, stay and exit.
#include "platform/physics/CollisionPass.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

Collision::Collision(Collider* other, Rigidbody* otherBody, GameObject* otherObject, Vector3 relativeVelocity)
    : relativeVelocity(relativeVelocity), collider_(other), rigidbody_(otherBody), gameObject_(otherObject) {}

namespace physics {
namespace {

// Side a has the lower instance id; the objects are kept so an exit reaches a side whose
// collider alone went.
struct Contact {
    // Copied out of the colliders, so a contact can still be ordered and matched after one of them
    // is destroyed.
    int idA, idB;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Ref<GameObject> goA, goB;
};

enum class Kind { Enter, Stay, Exit };

struct Message {
    // A handler run earlier in the same step may destroy this target, so Deliver checks it again.
    Ref<MonoBehaviour> target;
    Kind kind;
    Collision collision;
};

std::vector<Contact>& Contacts() {
    static std::vector<Contact> contacts;
    return contacts;
}
const ResetWithRuntime contactsReset{[] { Contacts().clear(); }};

// Orders by the lower id, then the higher: (3,9) comes before (4,5). StepCollisions relies on both
// of its lists being in this order.
bool Less(const Contact& x, const Contact& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

bool Dynamic(const Rigidbody* body) { return body && !body->isKinematic; }

std::vector<Contact> FindContacts() {
    // The cheap answer first: no dynamic body anywhere, no contact.
    if (!PhysicsWorld::AnyDynamicBody()) return {};
    std::vector<Collider*> list;
    PhysicsWorld::Colliders(list);
    std::vector<Collider*> solid;
    for (Collider* c : list)
        if (!c->isTrigger) solid.push_back(c);
    // `bodies` and `shapes` run parallel to `solid`: one index names the same collider in all
    // three.
    std::vector<Rigidbody*> bodies;
    for (Collider* c : solid) bodies.push_back(c->attachedRigidbody());
    std::vector<Contact> out;
    // From the dynamic side only: a scene without dynamic bodies costs one pass over its colliders.
    if (std::none_of(bodies.begin(), bodies.end(), Dynamic)) return out;
    std::vector<WorldShape> shapes;
    for (Collider* c : solid) shapes.push_back(c->WorldShapeNow());
    for (size_t i = 0; i < solid.size(); ++i) {
        if (!Dynamic(bodies[i])) continue;
        for (size_t j = 0; j < solid.size(); ++j) {
            // The outer loop takes only dynamic sides, so a partner that is not dynamic must be
            // accepted at any index. With 5 dynamic and 2 static, (5,2) is kept; with both dynamic
            // it was already tested as (2,5).
            if (i == j || (Dynamic(bodies[j]) && j < i)) continue; // two dynamic sides: once
            // Colliders that share a body form one compound and do not touch each other.
            if (bodies[i] && bodies[i] == bodies[j]) continue;
            if (solid[i]->gameObject() == solid[j]->gameObject()) continue;
            if (!ShapesOverlap(shapes[i], shapes[j])) continue;
            // Ordering by id gives a pair the same key in every step, wherever its colliders stand
            // in the list.
            size_t lo = solid[i]->GetInstanceID() < solid[j]->GetInstanceID() ? i : j;
            size_t hi = lo == i ? j : i;
            out.push_back(Contact{solid[lo]->GetInstanceID(), solid[hi]->GetInstanceID(), Ref<Collider>(solid[lo]),
                                  Ref<Collider>(solid[hi]), Ref<Rigidbody>(bodies[lo]), Ref<Rigidbody>(bodies[hi]),
                                  Ref<GameObject>(solid[lo]->gameObject()), Ref<GameObject>(solid[hi]->gameObject())});
        }
    }
    std::sort(out.begin(), out.end(), Less);
    return out;
}

// A side without a body, or whose body is gone, counts as standing still.
Vector3 VelocityOf(const Ref<Rigidbody>& body) { return body ? body->velocity : Vector3{0, 0, 0}; }

void AddReceivers(std::vector<Message>& out, GameObject* go, Kind kind, const Collision& collision) {
    if (!IsAlive(go)) return;
    for (MonoBehaviour* mb : go->GetComponents<MonoBehaviour>())
        if (dynamic_cast<ICollisionReceiver*>(mb)) out.push_back(Message{Ref<MonoBehaviour>(mb), kind, collision});
}

void AddReceiversAround(std::vector<Message>& out, GameObject* own, Rigidbody* ownBody, Kind kind,
                        const Collision& collision) {
    AddReceivers(out, own, kind, collision);
    // A collider on a child object also informs its body's object; the comparison keeps a body on
    // the same object from being told twice.
    if (ownBody && ownBody->gameObject() != own) AddReceivers(out, ownBody->gameObject(), kind, collision);
}

void AddContactMessages(std::vector<Message>& out, const Contact& c, Kind kind) {
    // Side a's velocity minus side b's. Each side is told the other's velocity minus its own, so a
    // gets it negated: with a moving at 3 along x and b at rest, a receives -3 and b receives 3.
    const Vector3 relative = VelocityOf(c.bodyA) - VelocityOf(c.bodyB);
    AddReceiversAround(out, c.goA.get(), c.bodyA.get(), kind,
                       Collision(c.b.get(), c.bodyB.get(), c.goB.get(), relative * -1.f));
    AddReceiversAround(out, c.goB.get(), c.bodyB.get(), kind,
                       Collision(c.a.get(), c.bodyA.get(), c.goA.get(), relative));
}

void Deliver(const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        MonoBehaviour* target = m.target.get();
        if (!target) continue;
        // Not null, because AddReceivers lets only receivers into the list.
        auto* receiver = dynamic_cast<ICollisionReceiver*>(target);
        // Caught for each message, so a handler that throws does not keep the rest from theirs.
        try {
            switch (m.kind) {
            case Kind::Enter: receiver->OnCollisionEnter(m.collision); break;
            case Kind::Stay: receiver->OnCollisionStay(m.collision); break;
            case Kind::Exit: receiver->OnCollisionExit(m.collision); break;
            }
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
}

} // namespace

// Walks the old and new contacts together as two sorted lists. A pair only in the old one has
// ended, a pair only in the new one has begun, and a pair in both goes on. From {(1,2), (1,4)} to
// {(1,4), (2,3)}, pair (1,2) exits, (1,4) stays and (2,3) enters.
void StepCollisions() {
    std::vector<Contact>& before = Contacts();
    std::vector<Contact> now = FindContacts();
    std::vector<Message> exits, enters, stays;
    size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && Less(before[i], now[j]))) {
            AddContactMessages(exits, before[i++], Kind::Exit);
        } else if (i == before.size() || Less(now[j], before[i])) {
            AddContactMessages(enters, now[j++], Kind::Enter);
        } else {
            AddContactMessages(stays, now[j], Kind::Stay);
            ++i;
            ++j;
        }
    }
    // Stored before any handler runs. The messages hold their own references, so delivery no
    // longer needs either list.
    before = std::move(now);
    Deliver(exits);
    Deliver(enters);
    Deliver(stays);
}

} // namespace physics
} // namespace engine
