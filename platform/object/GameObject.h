// A game object: a named node of the scene hierarchy that owns its transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/runtime/UpdateRuns.h"
#include "platform/scene/Scene.h"

namespace engine {

class GameObject final : public Object {
public:
    // Created active, as a root of the scene being built (or the active scene).
    static GameObject* Create(std::string name = "New Game Object");
    static GameObject* Create(std::string name, Transform* parent);
    // A UI object: its transform is a RectTransform from the start (defined with the UI model).
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }

    // Runs Awake and OnEnable before returning when the object is active (held until the end of
    // the build inside a scene builder or prefab); null when its Awake or OnEnable destroyed it
    // at once. A kind of transform replaces the plain one in place (the old one reads null).
    template <class T> T* AddComponent();
    // Live components only: one destroyed (deferred or not) is skipped once its destruction is done.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Runs at once: Awake (first time) and OnEnable parents first, or OnDisable children first
    // (activation is held inside a scene or prefab build). Deactivation stops the subtree's
    // coroutines for good.
    void SetActive(bool value);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Grows with every change of any game object's own active flag, so a copy of activeSelf flags
    // can tell in one comparison that none changed.
    static uint64_t activeSelfChanges() { return activeSelfChanges_; }

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag); // an undefined tag throws, as the engine does
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer); // outside 0..31 logs an error and keeps the layer
    bool isStatic = false;

    Scene scene() const;

    // Active objects only (objects waiting for a deferred destroy are still found). A name with
    // '/' is a path from a root.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag) { return FindGameObjectWithTag(tag); }
    static GameObject* FindGameObjectWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Scene-wide lookups in hierarchy order: scenes in load order, then roots, then depth first.
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Every live object in hierarchy order (used by the lookups above).
    static std::vector<GameObject*> AllInHierarchyOrder(bool includeInactive);

private:
    friend struct detail::RuntimeAccess;

    explicit GameObject(std::string name); // use Create

    // Which per-frame passes a behaviour type declares (false for plain components).
    struct DeclaredPasses {
        bool update = false, lateUpdate = false, fixedUpdate = false;
        UpdateRunFn updateRun = nullptr; // platform/runtime/UpdateRuns.h
    };
    Component* AttachComponent(std::unique_ptr<Component> c, DeclaredPasses passes);
    // Puts `t` in the place of the current transform (pose, parent, children and sibling order
    // kept); handles to the old transform read null from then on.
    Transform* ReplaceTransform(std::unique_ptr<Transform> t);
    void CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) const;
    // The i-th component as a T when it is one and alive, else null.
    template <class T> T* ComponentAs(size_t i) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // The dynamic type of each of components_, side by side: a lookup by type skips the components
    // that cannot be one without reading them.
    std::vector<const std::type_info*> componentTypes_;
    bool activeSelf_ = true;
    // outlives resets: only ever compared with an earlier reading
    static inline uint64_t activeSelfChanges_ = 0;
    bool activeInHierarchy_ = true;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    int sceneHandle_ = 0;
    int registryIndex_ = -1;
};

// ---- templates ---------------------------------------------------------------------------------

namespace detail {
template <class T> constexpr bool DeclaresUpdate() {
    if constexpr (std::is_base_of_v<MonoBehaviour, T>)
        return !std::is_same_v<decltype(&T::Update), void (MonoBehaviour::*)()>;
    else return false;
}
template <class T> constexpr bool DeclaresLateUpdate() {
    if constexpr (std::is_base_of_v<MonoBehaviour, T>)
        return !std::is_same_v<decltype(&T::LateUpdate), void (MonoBehaviour::*)()>;
    else return false;
}
template <class T> constexpr bool DeclaresFixedUpdate() {
    if constexpr (std::is_base_of_v<MonoBehaviour, T>)
        return !std::is_same_v<decltype(&T::FixedUpdate), void (MonoBehaviour::*)()>;
    else return false;
}
} // namespace detail

template <class T> T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        // A game object has exactly one transform: a kind of transform replaces the plain one.
        static_assert(!std::is_same_v<Transform, T>, "a game object has exactly one transform");
        if (auto* existing = dynamic_cast<T*>(transform_)) return existing;
        return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
    } else {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c), DeclaredPasses{detail::DeclaresUpdate<T>(), detail::DeclaresLateUpdate<T>(),
                                                     detail::DeclaresFixedUpdate<T>(), detail::UpdateRunOf<T>()});
        return raw && static_cast<Component*>(raw)->IsAlive() ? raw : nullptr; // a component may name its own IsAlive
    }
}

namespace detail {
// Whether a component of dynamic type `type` is a T: 1 yes, 0 no, -1 not known yet (the caller
// casts and tells). The answer depends on the types alone, so it is kept for good.
template <class T> struct CastsTo {
    // outlives resets: how two types relate never changes
    static inline std::vector<std::pair<const std::type_info*, bool>> known;
    static int Lookup(const std::type_info* type) {
        for (const auto& [t, yes] : known)
            if (t == type) return yes ? 1 : 0;
        return -1;
    }
    static void Learn(const std::type_info* type, bool yes) { known.emplace_back(type, yes); }
};
} // namespace detail

// Components that cannot be a T are skipped by their recorded type, without reading them.
template <class T> T* GameObject::ComponentAs(size_t i) const {
    const int known = detail::CastsTo<T>::Lookup(componentTypes_[i]);
    if (known == 0) return nullptr;
    Component* c = components_[i].get();
    auto* t = dynamic_cast<T*>(c);
    if (known < 0) detail::CastsTo<T>::Learn(componentTypes_[i], t != nullptr);
    return t && c->IsAlive() ? t : nullptr;
}

template <class T> T* GameObject::GetComponent() const {
    for (size_t i = 0; i < components_.size(); ++i)
        if (T* t = ComponentAs<T>(i)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (size_t i = 0; i < components_.size(); ++i)
        if (T* t = ComponentAs<T>(i)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> nodes;
    CollectInChildren(nodes, includeInactive);
    for (GameObject* go : nodes)
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> nodes;
    CollectInChildren(nodes, includeInactive);
    std::vector<T*> out;
    for (GameObject* go : nodes)
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T> T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllInHierarchyOrder(includeInactive))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllInHierarchyOrder(includeInactive))
        for (T* t : go->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

// Free forms, as system code writes them.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return GameObject::FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return GameObject::FindObjectsOfType<T>(includeInactive);
}

} // namespace engine
