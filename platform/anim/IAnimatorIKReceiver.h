// The IK pass for behaviours: a MonoBehaviour on an Animator's object that also derives from this
// interface gets OnAnimatorIK once per IK layer in every animator step.
#pragma once

namespace engine {

class IAnimatorIKReceiver {
public:
    virtual ~IAnimatorIKReceiver() = default;
    // Inside the animator step, after the states advanced; the Animator's SetLookAt* calls made here
    // are what the step applies. Only enabled behaviours are called, in component order.
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
};

} // namespace engine
