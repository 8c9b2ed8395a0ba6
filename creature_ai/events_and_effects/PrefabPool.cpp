// Pools per prefab: spawning reuses the most recently returned instance, despawning deactivates.
#include "creature_ai/events_and_effects/PrefabPool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/events_and_effects/PoolLifetime.h"
#include "creature_ai/events_and_effects/PooledObject.h"
#include "creature_ai/events_and_effects/TimedDespawn.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

PrefabPoolEntry::PrefabPoolEntry(std::shared_ptr<engine::Prefab> prefab, int32_t capacity) : prefab(std::move(prefab)) {
    // Capacity only reserves room and is no limit: with 3 reserved, a fourth returned instance
    // just grows the vector. A negative value must become 0 first, because as a size_t it would be
    // a huge number and reserve would throw.
    inactiveInstances.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

engine::GameObject* PrefabPoolEntry::Take(const engine::Vector3& position, const engine::Quaternion& rotation) {
    while (!inactiveInstances.empty()) {
        engine::Ref<engine::GameObject> top = inactiveInstances.back();
        inactiveInstances.pop_back();
        if (top) return top.get(); // one destroyed with its scene is dropped
    }
    engine::GameObject* instance = engine::Instantiate(prefab, position, rotation);
    if (!instance) return nullptr;
    instance->setName(prefab->name() + std::string(CreatureTexts::PoolNameSeparator) + std::to_string(nextId) +
                      std::string(CreatureTexts::PoolNameClosing));
    // Counted only once an instance exists, so a failed Instantiate uses up no number; the first
    // three instances get 1, 2 and 3.
    ++nextId;
    // This mark is how PrefabPool::Despawn finds the way back. weak_from_this gives an empty
    // pointer unless a shared_ptr owns the entry, so entries have to be made as CreatePool makes
    // them, with make_shared.
    instance->AddComponent<PooledObject>()->pool = weak_from_this();
    return instance;
}

void PrefabPoolEntry::Place(engine::GameObject* instance, const engine::Vector3& position,
                            const engine::Quaternion& rotation) {
    // Pose before activation: a reused instance still stands where it was returned, and whatever
    // runs on enabling should already see the new place.
    instance->transform()->SetPositionAndRotation(position, rotation);
    instance->SetActive(true);
}

engine::GameObject* PrefabPoolEntry::Spawn(const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* instance = Take(position, rotation);
    if (instance) Place(instance, position, rotation);
    return instance;
}

engine::GameObject* PrefabPoolEntry::SpawnWithLifetime(const engine::Vector3& position,
                                                       const engine::Quaternion& rotation, float lifetime) {
    engine::GameObject* instance = Take(position, rotation);
    if (!instance) return nullptr;
    auto* timer = instance->GetComponent<PoolLifetime>();
    if (!timer) timer = instance->AddComponent<PoolLifetime>();
    // A reused instance still holds the lifetime of an earlier spawn, so it is overwritten each
    // time; the elapsed time is cleared by PoolLifetime::OnEnable.
    timer->lifetime = lifetime;
    Place(instance, position, rotation);
    return instance;
}

void PrefabPoolEntry::Despawn(engine::GameObject* instance) {
    const bool kept = std::any_of(inactiveInstances.begin(), inactiveInstances.end(),
                                  [instance](const engine::Ref<engine::GameObject>& r) { return r == instance; });
    if (kept) return;
    instance->SetActive(false);
    inactiveInstances.emplace_back(instance);
}

PrefabPoolEntry* PrefabPool::Find(const std::shared_ptr<engine::Prefab>& prefab) {
    auto it = pools.find(prefab.get());
    return it == pools.end() ? nullptr : it->second.get();
}

void PrefabPool::CreatePool(const std::shared_ptr<engine::Prefab>& prefab, int32_t capacity) {
    if (!prefab || Find(prefab)) return;
    // The key is a bare address. The entry's own shared_ptr keeps the prefab alive, so no other
    // prefab can take over that address while the pool exists.
    pools.emplace(prefab.get(), std::make_shared<PrefabPoolEntry>(prefab, capacity));
}

engine::GameObject* PrefabPool::Spawn(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position,
                                      const engine::Quaternion& rotation) {
    // Does nothing when the pool exists already. A null prefab gets no pool, and the call ends in
    // nullptr below.
    CreatePool(prefab, DefaultPoolCapacity);
    PrefabPoolEntry* entry = prefab ? Find(prefab) : nullptr;
    return entry ? entry->Spawn(position, rotation) : nullptr;
}

engine::GameObject* PrefabPool::SpawnWithLifetime(const std::shared_ptr<engine::Prefab>& prefab,
                                                  const engine::Vector3& position, const engine::Quaternion& rotation,
                                                  float lifetime) {
    CreatePool(prefab, DefaultPoolCapacity);
    PrefabPoolEntry* entry = prefab ? Find(prefab) : nullptr;
    return entry ? entry->SpawnWithLifetime(position, rotation, lifetime) : nullptr;
}

void PrefabPool::Despawn(engine::GameObject* instance) {
    if (!engine::IsAlive(instance)) return;
    auto* marker = instance->GetComponent<PooledObject>();
    // The lock also fails for an instance whose entry went away when the pools were cleared; it is
    // then destroyed like an object that was never pooled.
    std::shared_ptr<PrefabPoolEntry> entry = marker ? marker->pool.lock() : nullptr;
    if (!entry) {
        engine::Debug::Log(std::string(CreatureTexts::UnpooledDespawnLogStart) + instance->name() +
                           std::string(CreatureTexts::UnpooledDespawnLogEnd));
        engine::Object::Destroy(instance);
        return;
    }
    entry->Despawn(instance);
}

void PrefabPool::Preload(const std::shared_ptr<engine::Prefab>& prefab, int32_t count) {
    CreatePool(prefab, count);
    if (!prefab || count < 1) return;
    std::vector<engine::Ref<engine::GameObject>> spawned;
    spawned.reserve(static_cast<size_t>(count));
    // All instances are taken before one is returned. Returning each at once would let the next
    // Spawn hand out the same one, and an empty pool would end up with a single instance. With 2
    // live ones inactive and a count of 5, the loop reuses 2 and makes 3.
    for (int32_t i = 0; i < count; ++i)
        spawned.emplace_back(Spawn(prefab, engine::Vector3::zero(), engine::Quaternion::identity()));
    for (const engine::Ref<engine::GameObject>& instance : spawned) Despawn(instance.get());
}

namespace {

// Shared by both timers: count while active, return the object at the end of its lifetime.
template <class Timer> void Tick(Timer& timer) {
    timer.elapsed += engine::Time::deltaTime();
    // With a lifetime of 2 and frames of 0.5 s, the fourth update reaches 2.0 and returns the
    // object; a lifetime of 0 ends at the first update.
    if (timer.elapsed >= timer.lifetime) PrefabPool::Despawn(timer.gameObject());
}

} // namespace

// Without this a reused instance would start from the time that ended its last use and go back too
// early.
void PoolLifetime::OnEnable() { elapsed = 0.f; }
void PoolLifetime::Update() { Tick(*this); }
void TimedDespawn::OnEnable() { elapsed = 0.f; }
void TimedDespawn::Update() { Tick(*this); }

} // namespace lh::creatures
