// The lifetime of a creature that another creature summoned: it dies when its time is up.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"

namespace lh::creatures {

class SummonedLifetime : public engine::MonoBehaviour {
public:
    int32_t lifetime = 0; // seconds

    // Kills the creature through its commands `seconds` from now.
    void Begin(int32_t seconds);

private:
    engine::Coroutine Expire(int32_t seconds);
};

} // namespace lh::creatures
