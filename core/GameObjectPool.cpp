/*
 * Reuses returned copies of a prefab before making new ones. Get removes a copy from Free, so
 * until Return it belongs to the caller and the pool keeps no reference to it.
 */
#include "core/GameObjectPool.h"

#include "platform/log/Debug.h"
#include "platform/object/Transform.h"

#include <algorithm>

namespace lh {

engine::GameObject* GameObjectPool::Get(engine::Transform* parent) {
    engine::GameObject* object = nullptr;
    // A held copy destroyed by someone else reads null and is passed over.
    while (!object && !Free.empty()) {
        object = Free.back().get();
        Free.pop_back();
    }
    if (!object) {
        if (!Prefab) {
            engine::Debug::LogError(NoPrefabLog);
            return nullptr;
        }
        object = engine::Instantiate(Prefab.get());
    }
    object->transform()->SetParent(parent, false);
    return object;
}

void GameObjectPool::Return(engine::GameObject* object) {
    if (!object) return;
    // Without this check, a copy returned twice could be handed to two callers at once.
    if (std::any_of(Free.begin(), Free.end(), [&](const auto& held) { return held.get() == object; })) return;
    object->transform()->SetParent(transform(), false);
    Free.emplace_back(object);
}

} // namespace lh
