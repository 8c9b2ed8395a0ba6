// Turns its object at a constant angular speed about its own axes, in local or world rotation.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace lh {

class AutoRotator : public engine::MonoBehaviour {
public:
    engine::Vector3 eulerSpeed; // degrees per second about x, y and z
    bool useLocalSpace = false; // turn the local rotation instead of the world rotation

    void Awake() override { CachedTransform(transform()); }
    void Update() override;

    engine::Transform* CachedTransform() const { return cachedTransform_.get(); }
    void CachedTransform(engine::Transform* value) { cachedTransform_ = value; }

private:
    engine::Ref<engine::Transform> cachedTransform_;
};

} // namespace lh
