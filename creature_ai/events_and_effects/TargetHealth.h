// The health of a plain object that creatures may attack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh::creatures {

class CreatureAiSystem;

class TargetHealth : public engine::MonoBehaviour {
public:
    int32_t health = 50;
    std::vector<std::string> activeEffects;     // damage-over-time effects running here
    engine::Ref<CreatureAiSystem> lastAttacker; // whose hit brought health to 0
};

} // namespace lh::creatures
