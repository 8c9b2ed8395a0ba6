// Pools of reusable scene objects, one per prefab: clones are made PoolSize at a time, handed out
// from a first-in first-out queue and queued again whenever they are disabled.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string_view>

#include "lessons/PooledObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class PersistentHolder : public engine::MonoBehaviour {
public:
    static constexpr std::string_view PoolHolderPrefix = "Pool of ";

    // The pool's key: a prefab whose root carries a PooledObject.
    std::shared_ptr<engine::Prefab> Prefab;

    // The holder of the prefab's pool, made on first request, and made again when the one
    // cached has been destroyed (with its scene, unless the prefab's clones are persistent).
    static PersistentHolder* For(const std::shared_ptr<engine::Prefab>& prefab);
    // Forgets every holder.
    static void ResetCache();

    // The front clone of the queue (filled when empty; destroyed clones are skipped), as T; null
    // when the prefab makes no PooledObject or the clone has no T.
    template <class T> T* Get();
    // Activated, placed at the parent's world position, parented there keeping it, at the prefab's scale.
    template <class T> static T* Spawn(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent);
    // Left under the holder; activated only when asked.
    template <class T> static T* Spawn(const std::shared_ptr<engine::Prefab>& prefab, bool activate);
    // Activated under the holder at the world pose.
    template <class T>
    static T* Spawn(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position,
                    const engine::Quaternion& rotation);

    // At the back of the queue.
    void ReturnToPool(PooledObject* object);
    // One frame later, parents the object under this holder (a routine the caller starts).
    engine::Coroutine ReparentNextFrame(engine::Ref<PooledObject> object);

    int QueuedCount() const { return static_cast<int>(Queue.size()); }

private:
    PooledObject* Take();
    void Fill();

    std::deque<engine::Ref<PooledObject>> Queue;
    bool persistenceChecked_ = false;

    struct CacheEntry {
        std::shared_ptr<engine::Prefab> prefab;
        engine::Ref<PersistentHolder> holder;
    };
    static inline std::map<const engine::Prefab*, CacheEntry> Cache;
    static inline engine::ResetWithRuntime cacheReset_{[] { Cache.clear(); }};
};

template <class T> T* PersistentHolder::Get() {
    PooledObject* clone = Take();
    return clone ? clone->GetComponent<T>() : nullptr;
}

template <class T>
T* PersistentHolder::Spawn(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent) {
    PersistentHolder* holder = For(prefab);
    PooledObject* clone = holder ? holder->Take() : nullptr;
    if (!clone) return nullptr;
    clone->gameObject()->SetActive(true);
    if (parent) {
        clone->transform()->setPosition(parent->position());
        clone->transform()->SetParent(parent, true);
    }
    clone->transform()->setLocalScale(clone->PrefabScale);
    return clone->GetComponent<T>();
}

template <class T> T* PersistentHolder::Spawn(const std::shared_ptr<engine::Prefab>& prefab, bool activate) {
    PersistentHolder* holder = For(prefab);
    PooledObject* clone = holder ? holder->Take() : nullptr;
    if (!clone) return nullptr;
    if (activate) clone->gameObject()->SetActive(true);
    return clone->GetComponent<T>();
}

template <class T>
T* PersistentHolder::Spawn(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position,
                           const engine::Quaternion& rotation) {
    T* spawned = Spawn<T>(prefab, true);
    if (!spawned) return nullptr;
    spawned->transform()->setPosition(position);
    spawned->transform()->setRotation(rotation);
    return spawned;
}

} // namespace lh
