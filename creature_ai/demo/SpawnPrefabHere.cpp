/*
 * Places a new, unrotated instance of the prefab at this object's position; without a prefab
 * nothing happens.
 */
#include "creature_ai/demo/SpawnPrefabHere.h"

#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void SpawnPrefabHere::Spawn() {
    if (!prefab) return;
    engine::Instantiate(prefab, transform()->position(), engine::Quaternion::identity());
}

} // namespace lh::creatures
