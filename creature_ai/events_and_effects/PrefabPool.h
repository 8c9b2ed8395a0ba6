// The registry of object pools, one per prefab (by identity, not by name): short-lived creature
// objects are spawned from it and returned to it instead of being made and destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "creature_ai/events_and_effects/PrefabPoolEntry.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
class GameObject;
class Prefab;
} // namespace engine

namespace lh::creatures {

class PrefabPool {
public:
    static constexpr int32_t DefaultPoolCapacity = 3;

    // Registers a pool for a prefab that has none; an existing pool keeps its instances. Null: nothing.
    static void CreatePool(const std::shared_ptr<engine::Prefab>& prefab, int32_t capacity);
    // Null for a null prefab.
    static engine::GameObject* Spawn(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position,
                                     const engine::Quaternion& rotation);
    static engine::GameObject* SpawnWithLifetime(const std::shared_ptr<engine::Prefab>& prefab,
                                                 const engine::Vector3& position, const engine::Quaternion& rotation,
                                                 float lifetime);
    // Back to its pool; an object no pool made is logged and destroyed.
    static void Despawn(engine::GameObject* instance);
    // The pool holds at least `count` instances, all inactive, the last one spawned on top.
    static void Preload(const std::shared_ptr<engine::Prefab>& prefab, int32_t count);

    // Looked up by prefab, never walked, so the map's order cannot reach the game.
    static inline std::unordered_map<const engine::Prefab*, std::shared_ptr<PrefabPoolEntry>> pools;
    static inline engine::ResetWithRuntime poolsReset_{[] { pools.clear(); }};

private:
    static PrefabPoolEntry* Find(const std::shared_ptr<engine::Prefab>& prefab);
};

} // namespace lh::creatures
