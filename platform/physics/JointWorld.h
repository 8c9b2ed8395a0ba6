// The joints of the rigid-body world: mirrored into Bullet for one step at a time, so a body the
// world rebuilds or drops between steps never leaves a constraint pointing at it. Internal to
// platform/physics.
#pragma once

class btDiscreteDynamicsWorld;

namespace engine {
class CharacterJoint;
}

namespace engine::physics {

class JointWorld {
public:
    static void Add(CharacterJoint* joint);
    static void Remove(CharacterJoint* joint);
    // After the bodies are mirrored: every joint with a dynamic body joins the step.
    static void Attach(btDiscreteDynamicsWorld& world);
    // After the step: every joint leaves the world again.
    static void Detach(btDiscreteDynamicsWorld& world);
};

} // namespace engine::physics
