// Returns its instance to the pool after its lifetime; the effect commands add it, beside any PoolLifetime.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class TimedDespawn : public engine::MonoBehaviour {
public:
    float lifetime = 3.f;
    float elapsed = 0.f;

    void OnEnable() override;
    void Update() override;
};

} // namespace lh::creatures
