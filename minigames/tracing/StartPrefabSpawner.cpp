/*
 * Creates the prefab instance at this object's x and y with spawnZ as z, parents it with its world
 * position kept, and sets the half turn about y last, replacing the identity rotation.
 */
#include "minigames/tracing/StartPrefabSpawner.h"

#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"

namespace lh {

void StartPrefabSpawner::Start() {
    if (!prefab) return;
    const engine::Vector3 own = transform()->position();
    spawnPosition = engine::Vector3(own.x, own.y, spawnZ);
    engine::GameObject* instance = engine::Instantiate(prefab, spawnPosition, engine::Quaternion::identity());
    if (!instance) return;
    if (engine::Transform* parent = spawnParent.get()) instance->transform()->SetParent(parent, true);
    instance->transform()->setEulerAngles(engine::Vector3(0.f, 180.f, 0.f));
}

} // namespace lh
