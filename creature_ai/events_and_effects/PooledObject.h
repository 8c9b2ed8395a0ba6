// Marks an instance as made by a pool, so that a despawn returns it there.
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class PrefabPoolEntry;

// Not lh::PooledObject, the hub's type of the same name.
class PooledObject : public engine::MonoBehaviour {
public:
    // Weak: the pools own their entries and forget them with the runtime.
    std::weak_ptr<PrefabPoolEntry> pool;
};

} // namespace lh::creatures
