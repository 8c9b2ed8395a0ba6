/*
 * Keeps one Bullet cone twist constraint for each enabled CharacterJoint and lends it to the
 * dynamics world for the time between Attach and Detach. Enabling and disabling the component
 * enters it in and takes it out of one static list. Attach looks up the Bullet bodies, builds a
 * new constraint where they changed and adds it to the world; Detach takes it out but keeps it for
 * the next Attach. The rest pose lives on the component itself, so it outlasts both the constraint
 * and the list entry.
 */
#include "platform/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/JointWorld.h"
#include "platform/physics/RigidBodyWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

void CharacterJoint::OnEnable() { physics::JointWorld::Add(this); }
void CharacterJoint::OnDisable() { physics::JointWorld::Remove(this); }

// CharacterJoint names this struct as a friend, which lets the free functions below reach its
// private rest pose.
struct JointAccess {
    static bool& restKnown(CharacterJoint& j) { return j.restKnown_; }
    static Vector3& restPosition(CharacterJoint& j) { return j.restPosition_; }
    static Quaternion& restRotation(CharacterJoint& j) { return j.restRotation_; }
};

namespace physics {
namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// One joint as Bullet holds it, with the two Bullet bodies (and their builds) it was made for.
struct Mirrored {
    Ref<CharacterJoint> joint;
    std::unique_ptr<btConeTwistConstraint> constraint;
    const btRigidBody* a = nullptr;
    const btRigidBody* b = nullptr;
    // Compared along with the pointers, so a body with a new build number gets a new constraint
    // even at the same address.
    uint32_t buildA = 0, buildB = 0;
    bool attached = false;
};

std::vector<Mirrored>& Joints() {
    static std::vector<Mirrored> joints;
    return joints;
}
// Constraints are out of the world between steps, so they go without touching it.
const ResetWithRuntime jointsReset{[] { Joints().clear(); }};

bool Dynamic(const Rigidbody* body) { return body && !body->isKinematic; }

// Frame A sits at the anchor in the joint's own body, frame B at the rest pose in the other one.
// The rest pose is recorded once, so a later rebuild keeps measuring the limits from it: a limb
// rebuilt while swung by 30 of its 40 degrees has 10 left, not 40.
void Rebuild(Mirrored& m, CharacterJoint& joint, btRigidBody& a, btRigidBody* b) {
    const Transform& own = *joint.transform();
    btTransform frameA;
    frameA.setIdentity();
    frameA.setOrigin(Bt(joint.anchor));
    Rigidbody* connected = joint.connectedBody.get();
    if (!JointAccess::restKnown(joint)) {
        // The anchor in the connected body's frame (or the world's) as things stand now.
        const Vector3 worldAnchor = own.position() + own.rotation() * joint.anchor;
        const Quaternion worldRotation = own.rotation();
        if (connected) {
            const Transform& other = *connected->transform();
            const Quaternion inverse = Quaternion::Inverse(other.rotation());
            // With the other body unturned at (1,0,0) and the anchor at (1,2,0) in the world, this
            // stores (0,2,0).
            JointAccess::restPosition(joint) = inverse * (worldAnchor - other.position());
            JointAccess::restRotation(joint) = inverse * worldRotation;
        } else {
            JointAccess::restPosition(joint) = worldAnchor;
            JointAccess::restRotation(joint) = worldRotation;
        }
        JointAccess::restKnown(joint) = true;
    }
    btTransform frameB(Bt(JointAccess::restRotation(joint)), Bt(JointAccess::restPosition(joint)));
    // Bullet's shared fixed body stands for the world, which fits a rest pose stored in world
    // coordinates.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    m.constraint = std::make_unique<btConeTwistConstraint>(a, other, frameA, frameB);
    // Bullet takes radians: 40 degrees become about 0.698.
    m.constraint->setLimit(joint.swing1Limit * Mathf::Deg2Rad, joint.swing2Limit * Mathf::Deg2Rad,
                           joint.twistLimit * Mathf::Deg2Rad);
}

} // namespace

void JointWorld::Add(CharacterJoint* joint) {
    auto& joints = Joints();
    if (std::none_of(joints.begin(), joints.end(), [&](const Mirrored& m) { return m.joint.get() == joint; })) {
        Mirrored m;
        m.joint = Ref<CharacterJoint>(joint);
        joints.push_back(std::move(m));
    }
}

void JointWorld::Remove(CharacterJoint* joint) {
    // Entries whose joint is already gone are dropped on the way.
    std::erase_if(Joints(), [&](const Mirrored& m) { return !m.joint || m.joint.get() == joint; });
}

void JointWorld::Attach(btDiscreteDynamicsWorld& world) {
    auto& joints = Joints();
    std::erase_if(joints, [](const Mirrored& m) { return !m.joint; });
    for (Mirrored& m : joints) {
        CharacterJoint& joint = *m.joint;
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        Rigidbody* connected = joint.connectedBody.get();
        if (!own || !(Dynamic(own) || Dynamic(connected))) continue;
        btRigidBody* a = RigidBodyWorld::BodyOf(*own);
        btRigidBody* b = connected ? RigidBodyWorld::BodyOf(*connected) : nullptr;
        // Rebuild reads a null b as the world's fixed frame, so a connected body that has no
        // Bullet body yet must be skipped here, not passed on.
        if (!a || (connected && !b)) continue;
        const uint32_t buildA = RigidBodyWorld::BuildOf(*own);
        const uint32_t buildB = connected ? RigidBodyWorld::BuildOf(*connected) : 0;
        if (!m.constraint || m.a != a || m.b != b || m.buildA != buildA || m.buildB != buildB) {
            Rebuild(m, joint, *a, b);
            m.a = a;
            m.b = b;
            m.buildA = buildA;
            m.buildB = buildB;
            // A sleeping body would not respond to its new constraint until something else woke
            // it.
            a->activate(true);
            if (b) b->activate(true);
        }
        // Bullet's second argument turns collisions between the linked bodies off, hence the
        // negation.
        world.addConstraint(m.constraint.get(), !joint.enableCollision);
        m.attached = true;
    }
}

void JointWorld::Detach(btDiscreteDynamicsWorld& world) {
    for (Mirrored& m : Joints())
        if (m.attached && m.constraint) {
            world.removeConstraint(m.constraint.get());
            m.attached = false;
        }
}

} // namespace physics
} // namespace engine
