// The one shape of the scene services' persistent singletons: the stored instance while it lives,
// else one found in the loaded scenes, else a new one; the first to wake survives loads.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace lh::persistent_singleton {

// `make` creates, stores and returns a new instance (it may return null when it cannot).
template <class T, class Make> T* Resolve(engine::Ref<T>& stored, Make&& make) {
    if (T* alive = stored.get()) return alive;
    if (T* found = engine::GameObject::FindObjectOfType<T>()) {
        stored = found;
        return found;
    }
    return make();
}

// For Awake: a later copy destroys its own object; the instance is marked to survive loads.
// False for a copy.
template <class T> bool Claim(T* self) {
    if (T::Instance() != self) {
        engine::Object::Destroy(self->gameObject());
        return false;
    }
    engine::Object::DontDestroyOnLoad(self->gameObject());
    return true;
}

} // namespace lh::persistent_singleton
