// Components live on a game object. `Behaviour` adds the enabled switch; `MonoBehaviour`
// (its own header) adds the per-frame entry points, coroutines and invokes.
#pragma once

#include <string>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

class CloneMap;
class GameObject;
class Transform;
namespace detail {
struct RuntimeAccess; // platform/runtime/World.h
} // namespace detail

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Stays set through the component's own OnDisable/OnDestroy; read it through a Ref beyond a call.
    GameObject* gameObject() const { return gameObject_; }
    // Kept beside the object pointer, so that a component reaches its transform without reading its
    // game object.
    Transform* transform() const { return transform_; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    const std::string& name() const override;
    void setName(std::string name) override;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Engine messages. Awake runs once, when the object is first active; OnEnable/OnDisable with
    // every change of "enabled and active in hierarchy"; OnDestroy once, only if Awake ran.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Enabled state as the frame loop sees it; plain components are always enabled.
    virtual bool IsEnabledComponent() const { return true; }
    bool isActiveAndEnabled() const;

    // Copy support for the clone of a live object (platform/object/Clone.h). A type that can be
    // copied adds a component of its own type to the copy, then copies its fields with the
    // original's references mapped into the copy. A type without an override cannot be cloned.
    virtual Component* AddCloneTo(GameObject& copy) const {
        (void)copy;
        return nullptr;
    }
    virtual void CopyFieldsTo(Component& copy, const CloneMap& map) const {
        (void)copy;
        (void)map;
    }

    bool awoken() const { return awoken_; }
    // OnEnable ran and OnDisable has not (true from inside OnEnable on).
    bool enableCalled() const { return enableCalled_; }

private:
    friend struct detail::RuntimeAccess;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr; // always gameObject_'s transform
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool destroying_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    bool IsEnabledComponent() const override { return enabled_; }

private:
    bool enabled_ = true;
};

} // namespace engine
