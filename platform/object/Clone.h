// The clone of a live object: its subtree, components and field values copied, references inside
// the copy pointing into the copy, woken before Instantiate returns as a prefab's instance is.
#pragma once

#include <string_view>
#include <unordered_map>

#include "platform/object/Object.h"

namespace engine {

class GameObject;
class Transform;

// From each object of the original subtree (game objects, transforms, components) to its copy.
class CloneMap {
public:
    // The copy of `original`, or `original` itself when it lies outside the cloned subtree.
    template <class T> T* Map(T* original) const {
        if (!original) return nullptr;
        const Object* key = AsObject(original);
        auto it = copies_.find(key);
        if (it == copies_.end()) return original;
        return dynamic_cast<T*>(it->second);
    }
    template <class T> Ref<T> Map(const Ref<T>& original) const { return Ref<T>(Map(original.get())); }

    void Add(const Object* original, Object* copy) { copies_[original] = copy; }

private:
    template <class T> static const Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return dynamic_cast<const Object*>(p);
    }
    std::unordered_map<const Object*, Object*> copies_;
};

struct CloneLog {
    static constexpr std::string_view NotCopyableLog =
        "Instantiate: a component type cannot be copied; no clone made: ";
};

// Named "<name>(Clone)", under `parent` with the original's local pose (or, without a parent, as a
// root at the original's world pose). Null (logged) for a missing original, and when a component
// of the subtree has no copy support: then nothing of the copy is left and nothing woke.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

} // namespace engine
