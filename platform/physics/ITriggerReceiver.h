// Trigger messages for behaviours: a MonoBehaviour that also derives from this interface receives
// OnTriggerEnter/Stay/Exit after the physics step, whether it is enabled or not.
#pragma once

namespace engine {

class Collider;

class ITriggerReceiver {
public:
    virtual ~ITriggerReceiver() = default;
    // After each fixed step: every exit, then every enter, then every stay, each in pair order. A
    // handler may destroy objects (a destroyed receiver gets no later message); an exception is logged.
    // `other` is null when the other collider has been destroyed by the time of an exit.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

} // namespace engine
