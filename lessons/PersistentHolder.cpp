// The pools: holders by prefab, filling, handing out and taking back.
#include "lessons/PersistentHolder.h"

#include <string>

#include "exercises/PoolCloneSeparator.h"
#include "platform/log/Debug.h"

namespace lh {

PersistentHolder* PersistentHolder::For(const std::shared_ptr<engine::Prefab>& prefab) {
    if (!prefab) return nullptr;
    if (auto it = Cache.find(prefab.get()); it != Cache.end() && it->second.holder) return it->second.holder.get();
    engine::GameObject* object = engine::GameObject::Create(std::string(PoolHolderPrefix) + prefab->name());
    PersistentHolder* holder = object->AddComponent<PersistentHolder>();
    holder->Prefab = prefab;
    // The entry shares ownership of the prefab, so the address used as the key cannot be reused by
    // another prefab while the entry lives. The assignment also replaces an entry whose holder was
    // destroyed.
    Cache[prefab.get()] = {prefab, holder};
    return holder;
}

void PersistentHolder::ResetCache() { Cache = {}; }

PooledObject* PersistentHolder::Take() {
    // The first pass takes from the queue and fills it if no live clone is left; the second takes
    // from the fresh clones. Stopping after two turns a prefab that yields nothing into null
    // instead of an endless refill.
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (!Queue.empty()) {
            PooledObject* clone = Queue.front().get();
            Queue.pop_front();
            if (clone) return clone; // a destroyed clone is dropped
        }
        if (attempt == 0) Fill();
    }
    return nullptr;
}

void PersistentHolder::Fill() {
    // One until the first clone reveals PoolSize: with 50 the loop then runs i from 0 to 49, with
    // 0 or less it ends after the first clone.
    int size = 1;
    for (int i = 0; i < size; ++i) {
        engine::GameObject* clone = engine::Instantiate(Prefab.get());
        PooledObject* pooled = clone ? clone->GetComponent<PooledObject>() : nullptr;
        if (!pooled) {
            engine::Debug::LogError("The pooled prefab " + (Prefab ? Prefab->name() : std::string("(none)")) +
                                    " makes no PooledObject");
            if (clone) engine::Object::Destroy(clone);
            return;
        }
        if (i == 0) {
            // The prefab's settings are its clones' (a prefab is a factory here).
            size = pooled->PoolSize > 0 ? pooled->PoolSize : 1;
            if (pooled->Persistent && !persistenceChecked_) engine::Object::DontDestroyOnLoad(gameObject());
            persistenceChecked_ = true;
        }
        // Read before SetHolder, since reparenting with the world pose kept may change the local
        // scale.
        pooled->PrefabScale = clone->transform()->localScale();
        clone->setName(clone->name() + std::string(PoolCloneSeparator) + std::to_string(i));
        // Subscribed before SetActive(false), because the disable raised there is what queues the
        // new clone.
        pooled->Released.Add(engine::Action<PooledObject*>(this, &PersistentHolder::ReturnToPool));
        pooled->SetHolder(this);
        // A clone made inactive raises nothing when deactivated: it is queued here instead.
        const bool raisesRelease = clone->activeSelf() && pooled->enableCalled();
        clone->SetActive(false);
        if (!raisesRelease) ReturnToPool(pooled);
    }
}

void PersistentHolder::ReturnToPool(PooledObject* object) {
    if (object) Queue.emplace_back(object);
}

engine::Coroutine PersistentHolder::ReparentNextFrame(engine::Ref<PooledObject> object) {
    co_await engine::NextFrame{};
    // The object may have been destroyed during the frame waited.
    if (object) object->transform()->SetParent(transform(), true);
}

} // namespace lh
