// Returns its instance to the pool once it has been active for its lifetime; set by SpawnWithLifetime.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class PoolLifetime : public engine::MonoBehaviour {
public:
    float lifetime = 3.f;
    float elapsed = 0.f; // since the last enable, so every spawn counts from zero

    void OnEnable() override;
    void Update() override;
};

} // namespace lh::creatures
