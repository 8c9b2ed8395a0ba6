// Collision messages for behaviours: a MonoBehaviour that also derives from this interface hears
// OnCollisionEnter/Stay/Exit after the physics step, enabled or not. Two solid colliders touch
// when their shapes overlap and at least one moves as a non-kinematic rigid body (there is no
// contact solver: they pass through each other).
#pragma once

namespace engine {

class Collision;

class ICollisionReceiver {
public:
    virtual ~ICollisionReceiver() = default;
    // After the trigger messages of each fixed step: every exit, then every enter, then every stay.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

} // namespace engine
