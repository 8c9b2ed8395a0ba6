// One-shot components that act once when their object starts: timed self-destruction, detaching,
// removing themselves and moving up one level in the hierarchy.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class DestroyAfterDelay : public engine::MonoBehaviour {
public:
    float lifetime = 0.f; // seconds

    void Start() override;
};

// The world pose stays as it was.
class DetachFromParent : public engine::MonoBehaviour {
public:
    void Start() override;
};

class RemoveSelfImmediate : public engine::MonoBehaviour {
public:
    void Start() override;
};

// The world pose stays; an object without a parent stays where it is.
class ReparentToGrandparent : public engine::MonoBehaviour {
public:
    void Start() override;
};

} // namespace lh
