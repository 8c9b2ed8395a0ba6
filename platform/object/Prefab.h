// A prefab is a factory: it fills a fresh root object with its children and components.
// Instantiate builds it and runs Awake (and OnEnable when active) before returning; Template reads it
// as the asset itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace engine {

class GameObject;
class Transform;

class Prefab : public Object {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder build) : Object(std::move(name)), build_(std::move(build)) {}
    // Setups run on every instance made after they are added, right after the build and before
    // Awake, so what they add wakes with the rest of the instance.
    void AddSetup(Builder setup) { setups_.push_back(std::move(setup)); }
    void Build(GameObject& root) const {
        if (build_) build_(root);
        for (const Builder& setup : setups_) setup(root);
    }
    // The prefab as an asset to read (names, local poses, components and their fields): built once,
    // with the setups added so far, named as the prefab, inactive, outside every scene (no find or
    // scene load reaches it) and never woken; it must not be activated. Gone with the runtime's
    // reset, after which the next call builds it again. Writes to it reach no instance.
    GameObject* Template() const;

private:
    Builder build_;
    std::vector<Builder> setups_;
    mutable Ref<GameObject> template_;
};

// Named "<prefab>(Clone)" as the engine names clones. Null (logged) for a missing prefab, and when
// the build or an Awake destroyed the clone. A builder that throws is logged; the clone stays.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr) {
    return Instantiate(prefab.get(), parent);
}
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
    return Instantiate(prefab.get(), position, rotation, parent);
}

} // namespace engine
