// A reusable scene object of a pool: it reports every disable, so its pool takes it back.
#pragma once

#include <cstdint>

#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class PersistentHolder;

class PooledObject : public engine::MonoBehaviour {
public:
    // Clones made each time the pool runs empty.
    int32_t PoolSize = 50;
    // The pool's holder survives scene loads.
    bool Persistent = false;
    // Raised whenever the object is disabled (its pool queues it).
    engine::Event<PooledObject*> Released;
    engine::Ref<PersistentHolder> Holder;

    void OnDisable() override { Released.Raise(this); }

    // Parks the object under its holder and deactivates it.
    void Release();
    // Parks it under its holder at once and deactivates it `seconds` (scaled) later; a release in
    // between wins.
    void ReleaseAfter(float seconds);
    // Parents the object under the holder (keeping its world pose) and remembers it.
    void SetHolder(PersistentHolder* holder);

    // The root's local scale as the prefab built it; spawns under a parent restore it.
    engine::Vector3 PrefabScale{1, 1, 1};

private:
    engine::Coroutine DeactivateAfter(float seconds);
};

} // namespace lh
