// A ball-and-socket joint with swing and twist limits between the rigid body on its object and a
// connected body (or the world's fixed frame): the joints of a ragdoll's limbs. On Bullet's cone
// twist constraint; it acts only while one of its bodies is dynamic, so an inert ragdoll costs
// the solver nothing.
#pragma once

#include <cstdint>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace engine {

class Rigidbody;

class CharacterJoint : public Component {
public:
    // None: the body hangs at the anchor's place in the world.
    Ref<Rigidbody> connectedBody;
    // In the body's own frame (no scale).
    Vector3 anchor{0, 0, 0};
    // Degrees: the swing cone about the joint's two cross axes and the twist about its own x axis.
    float swing1Limit = 40.f;
    float swing2Limit = 40.f;
    float twistLimit = 20.f;
    bool enableCollision = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct JointAccess;
    // Where the anchor sat in the connected frame when the joint first acted: its rest pose.
    bool restKnown_ = false;
    Vector3 restPosition_;
    Quaternion restRotation_;
};

} // namespace engine
