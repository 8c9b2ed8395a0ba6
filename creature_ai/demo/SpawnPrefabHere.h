// One operation for scene wiring: a new (unpooled) instance of a prefab where this object stands.
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"

namespace engine {
class Prefab;
}

namespace lh::creatures {

class SpawnPrefabHere : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Prefab> prefab;

    void Spawn();
};

} // namespace lh::creatures
