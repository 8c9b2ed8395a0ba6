// Spawns a creature from the pool in front of the player on key 1, up to a number alive at once.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object/MonoBehaviour.h"

namespace engine {
class Prefab;
}

namespace lh::creatures {

class KeySpawnCreature : public engine::MonoBehaviour {
public:
    int32_t maxAlive = 1;
    std::shared_ptr<engine::Prefab> creaturePrefab;
    int32_t aliveCount = 0;

    void Update() override;
    // Listens on each spawned creature's death.
    void OnSpawnedDeath();
};

} // namespace lh::creatures
