// Base of every engine object (game objects, components, assets) and the weak handle `Ref<T>`
// that reads as null once its object is destroyed, as the engine's destroyed objects compare to null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

enum class HideFlags : int32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};

// Shared by an object and every handle to it; outlives the object.
struct ObjectControl {
    Object* object = nullptr;
    bool alive = true;
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    int32_t GetInstanceID() const { return instanceId_; }
    HideFlags hideFlags = HideFlags::None;

    // False once destruction is done: inside OnDisable/OnDestroy of its destruction it still reads true.
    // Read from the object itself, which its caller is about to use, not from the shared block.
    bool IsAlive() const { return alive_; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

    // Deferred past the frame's LateUpdate, before rendering (one called later in the frame lands at
    // its end), or `delay` scaled seconds later; the object stays usable until then.
    static void Destroy(Object* obj, float delay = 0.f);
    // Tears down at once (OnDisable, OnDestroy); the memory stays until the frame's end.
    static void DestroyImmediate(Object* obj);
    // Roots only (a child logs a warning); the object then lives in the scene "DontDestroyOnLoad".
    static void DontDestroyOnLoad(Object* obj);

    // Runtime bookkeeping: once destruction is done (after OnDestroy), every handle reads null.
    void MarkDestroyed() {
        control_->alive = false;
        alive_ = false;
        ++destructions_;
    }
    // Grows whenever an object's handles turn null: a cache of handles that sees it unchanged knows
    // each of them still reads as it did.
    static uint64_t destructions() { return destructions_; }

private:
    // outlives resets: only ever compared with an earlier reading
    static inline uint64_t destructions_ = 0;

    std::string name_;
    int32_t instanceId_;
    bool alive_ = true; // mirrors control_->alive
    std::shared_ptr<ObjectControl> control_;
};

// A handle that never dangles: it reads null once the object is destroyed (immediately or at the
// deferred point). Equality is identity; a destroyed handle equals an empty one.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Reset(obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    // While no object has been destroyed since this handle last read its object alive, it still is:
    // the shared block is read only after a destruction somewhere.
    T* get() const {
        if (seen_ == Object::destructions()) return ptr_;
        if (!control_ || !control_->alive) return nullptr;
        seen_ = Object::destructions();
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    void Reset(T* obj = nullptr) {
        ptr_ = obj;
        control_ = nullptr;
        seen_ = Unseen;
        if (!obj) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            control_ = static_cast<const Object*>(obj)->Control();
        } else {
            // An interface: find the object behind it.
            if (auto* o = dynamic_cast<const Object*>(obj)) control_ = o->Control();
            else ptr_ = nullptr;
        }
        if (control_ && control_->alive) seen_ = Object::destructions();
    }

    template <class U> bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(AsObject()) == static_cast<const void*>(o.AsObject());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    // An exact match for plain pointers: otherwise `ref == ptr` competes with the built-in pointer
    // comparison through the conversion and compilers warn that the call is ambiguous.
    bool operator==(T* p) const { return get() == p; }

    // The same object through the same liveness block, read alike whatever each last saw.
    bool SameAs(const Ref& o) const { return ptr_ == o.ptr_ && control_ == o.control_; }

    const Object* AsObject() const {
        T* p = get();
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<const Object*>(p);
        else return dynamic_cast<const Object*>(p);
    }

private:
    static constexpr uint64_t Unseen = ~uint64_t{0};
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectControl> control_;
    // Object::destructions() when the object last read alive; Unseen: not read alive.
    mutable uint64_t seen_ = Unseen;
};

// True when `obj` is set and not destroyed: the engine's implicit bool of an object reference.
inline bool IsAlive(const Object* obj) { return obj && obj->IsAlive(); }

} // namespace engine
