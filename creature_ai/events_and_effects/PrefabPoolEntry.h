// The pool of one prefab: its returned instances on a last-in-first-out stack, and the running
// number that names new instances.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"

namespace lh::creatures {

class PrefabPoolEntry : public std::enable_shared_from_this<PrefabPoolEntry> {
public:
    PrefabPoolEntry(std::shared_ptr<engine::Prefab> prefab, int32_t capacity);

    // An active instance at the pose: the most recently returned one, or a new one when none is left.
    engine::GameObject* Spawn(const engine::Vector3& position, const engine::Quaternion& rotation);
    // As Spawn, with the instance's PoolLifetime (added when missing) set before it is activated.
    engine::GameObject* SpawnWithLifetime(const engine::Vector3& position, const engine::Quaternion& rotation,
                                          float lifetime);
    // Deactivates the instance and keeps it for the next spawn. An instance already kept is left
    // where it is, so that two later spawns never hand out the same object.
    void Despawn(engine::GameObject* instance);

    int32_t nextId = 1; // numbers are never reused
    std::vector<engine::Ref<engine::GameObject>> inactiveInstances;
    std::shared_ptr<engine::Prefab> prefab;

private:
    // The next live returned instance (destroyed ones are dropped), else a new named one; not yet placed.
    engine::GameObject* Take(const engine::Vector3& position, const engine::Quaternion& rotation);
    static void Place(engine::GameObject* instance, const engine::Vector3& position,
                      const engine::Quaternion& rotation);
};

} // namespace lh::creatures
