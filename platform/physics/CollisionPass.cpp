// Collision messages from the rigid-body world's contacts, kept from one fixed step to the next for
// enter, stay and exit.
#include "platform/physics/CollisionPass.h"

#include <exception>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/RigidBodyWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

Collision::Collision(Collider* other, Rigidbody* otherBody, GameObject* otherObject, Vector3 relativeVelocity)
    : relativeVelocity(relativeVelocity), collider_(other), rigidbody_(otherBody), gameObject_(otherObject) {}

namespace physics {
namespace {

enum class Kind { Enter, Stay, Exit };

struct Message {
    Ref<MonoBehaviour> target;
    Kind kind;
    Collision collision;
};

std::vector<ContactRecord>& Before() {
    static std::vector<ContactRecord> contacts;
    return contacts;
}
const ResetWithRuntime contactsReset{[] { Before().clear(); }};

bool Less(const ContactRecord& x, const ContactRecord& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }

bool HasReceiver(GameObject* go) {
    if (!IsAlive(go)) return false;
    for (MonoBehaviour* mb : go->GetComponents<MonoBehaviour>())
        if (dynamic_cast<ICollisionReceiver*>(mb)) return true;
    return false;
}

void AddReceivers(std::vector<Message>& out, GameObject* go, Kind kind, const Collision& collision) {
    if (!IsAlive(go)) return;
    for (MonoBehaviour* mb : go->GetComponents<MonoBehaviour>())
        if (dynamic_cast<ICollisionReceiver*>(mb)) out.push_back(Message{Ref<MonoBehaviour>(mb), kind, collision});
}

GameObject* BodyObject(const Ref<Rigidbody>& body, GameObject* own) {
    Rigidbody* b = body.get();
    return b && b->gameObject() != own ? b->gameObject() : nullptr;
}

// Both sides hear it on the collider's object and on their body's object when that is another.
void AddContactMessages(std::vector<Message>& out, const ContactRecord& c, Kind kind) {
    GameObject* goA = c.goA.get();
    GameObject* goB = c.goB.get();
    GameObject* bodyA = BodyObject(c.bodyA, goA);
    GameObject* bodyB = BodyObject(c.bodyB, goB);
    const bool hearA = HasReceiver(goA) || HasReceiver(bodyA);
    const bool hearB = HasReceiver(goB) || HasReceiver(bodyB);
    if (!hearA && !hearB) return;
    if (hearA) {
        Collision seenByA(c.b.get(), c.bodyB.get(), goB, c.velocityB - c.velocityA);
        seenByA.setContacts(c.points);
        AddReceivers(out, goA, kind, seenByA);
        AddReceivers(out, bodyA, kind, seenByA);
    }
    if (hearB) {
        Collision seenByB(c.a.get(), c.bodyA.get(), goA, c.velocityA - c.velocityB);
        std::vector<ContactPoint> points = c.points;
        for (ContactPoint& p : points) {
            p.normal = p.normal * -1.f;
            std::swap(p.thisCollider, p.otherCollider);
        }
        seenByB.setContacts(std::move(points));
        AddReceivers(out, goB, kind, seenByB);
        AddReceivers(out, bodyB, kind, seenByB);
    }
}

void Deliver(const std::vector<Message>& messages) {
    for (const Message& m : messages) {
        MonoBehaviour* target = m.target.get();
        if (!target) continue;
        auto* receiver = dynamic_cast<ICollisionReceiver*>(target);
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

void StepCollisions() {
    std::vector<ContactRecord>& before = Before();
    const std::vector<ContactRecord>& now = RigidBodyWorld::Contacts();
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
    before = now;
    Deliver(exits);
    Deliver(enters);
    Deliver(stays);
}

} // namespace physics
} // namespace engine
