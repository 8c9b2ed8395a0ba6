// The lifetime of a creature that another creature summoned.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class SummonedLifetime : public engine::MonoBehaviour {
public:
    int32_t lifetime = 0; // seconds
};

} // namespace lh::creatures
