// 2D physics messages for behaviours: a MonoBehaviour that also derives from one of these receives
// them after the fixed step, whether it is enabled or not.
#pragma once

namespace engine {

class Collider2D;
class Collision2D;

// After each step: every exit, then every enter, then every stay, each in pair order (collider
// instance ids). Per pair, enters and exits alternate: a pair touching before and after the step
// stays, and one that touched only inside it gets its exit right after its enter. A receiver
// destroyed by an earlier handler gets no later message.
class ICollisionReceiver2D {
public:
    virtual ~ICollisionReceiver2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
};

// Overlaps with trigger colliders where at least one side has a Rigidbody2D of any type. `other`
// is null when the other collider has been destroyed by the time of an exit.
class ITriggerReceiver2D {
public:
    virtual ~ITriggerReceiver2D() = default;
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

} // namespace engine
