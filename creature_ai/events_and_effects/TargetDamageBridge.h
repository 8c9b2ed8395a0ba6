// Carries creature hits on the player to the demo player's hit relay.
#pragma once

#include <string>
#include <vector>

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class TargetDamageBridge : public engine::MonoBehaviour {
public:
    std::vector<std::string> activeEffects; // damage-over-time effects running on the player
};

} // namespace lh::creatures
