// A callable with identity, like the engine language's delegates: copies compare equal, two
// bindings of the same object and method compare equal, two separately written lambdas differ.
// A delegate bound to an engine object does nothing once that object is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/object/Object.h"

namespace engine {

template <class... Args> class Action {
    struct Impl {
        virtual ~Impl() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool SameTarget(const Impl&) const { return false; }
        std::shared_ptr<ObjectControl> owner; // set when bound to an engine object
        bool Alive() const { return !owner || owner->alive; }
    };

    template <class F> struct FunctorImpl final : Impl {
        explicit FunctorImpl(F fn) : f(std::move(fn)) {}
        void Call(Args... args) const override { f(std::forward<Args>(args)...); }
        F f;
    };

    template <class T, class M> struct MemberImpl final : Impl {
        MemberImpl(T* o, M m) : obj(o), method(m) {}
        void Call(Args... args) const override { (obj->*method)(std::forward<Args>(args)...); }
        bool SameTarget(const Impl& other) const override {
            auto* o = dynamic_cast<const MemberImpl*>(&other);
            return o && o->obj == obj && o->method == method;
        }
        T* obj;
        M method;
    };

    struct FunctionPointerImpl final : Impl {
        using Fn = void (*)(Args...);
        explicit FunctionPointerImpl(Fn fn) : f(fn) {}
        void Call(Args... args) const override { f(std::forward<Args>(args)...); }
        bool SameTarget(const Impl& other) const override {
            auto* o = dynamic_cast<const FunctionPointerImpl*>(&other);
            return o && o->f == f;
        }
        Fn f;
    };

    template <class T> static std::shared_ptr<ObjectControl> ControlOf(const T* obj) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return obj ? static_cast<const Object*>(obj)->Control() : nullptr;
        } else if constexpr (std::is_polymorphic_v<T>) {
            auto* o = dynamic_cast<const Object*>(obj);
            return o ? o->Control() : nullptr;
        } else {
            return nullptr;
        }
    }

public:
    Action() = default;
    Action(std::nullptr_t) {}

    // A lambda or functor: its own identity, shared by copies of this Action.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Action> &&
                                                std::is_invocable_v<std::decay_t<F>&, Args...>>>
    Action(F&& fn) {
        using D = std::decay_t<F>;
        if constexpr (std::is_convertible_v<D, void (*)(Args...)>) {
            impl_ = std::make_shared<FunctionPointerImpl>(static_cast<void (*)(Args...)>(fn));
        } else {
            impl_ = std::make_shared<FunctorImpl<D>>(std::forward<F>(fn));
        }
    }

    // A method bound to its object: equal to every other binding of the same pair; silent once
    // the object (an engine object) is destroyed. Any other object must outlive the delegate.
    template <class T, class M, class = std::enable_if_t<std::is_member_function_pointer_v<M>>>
    Action(T* obj, M method) {
        auto impl = std::make_shared<MemberImpl<T, M>>(obj, method);
        impl->owner = ControlOf(obj);
        impl_ = std::move(impl);
    }

    // A lambda whose life is tied to an engine object: it does nothing once `owner` is destroyed.
    template <class F> static Action Bound(const Object* owner, F&& fn) {
        auto impl = std::make_shared<FunctorImpl<std::decay_t<F>>>(std::forward<F>(fn));
        if (owner) impl->owner = owner->Control();
        Action a;
        a.impl_ = std::move(impl);
        return a;
    }

    // Does nothing when empty or orphaned; an exception from the callee reaches the caller.
    void operator()(Args... args) const {
        if (impl_ && impl_->Alive()) impl_->Call(std::forward<Args>(args)...);
    }
    void Invoke(Args... args) const { (*this)(std::forward<Args>(args)...); }

    explicit operator bool() const { return static_cast<bool>(impl_); }
    // True when bound to an engine object that has been destroyed.
    bool IsOrphaned() const { return impl_ && !impl_->Alive(); }

    bool operator==(const Action& o) const {
        if (impl_ == o.impl_) return true;
        return impl_ && o.impl_ && impl_->SameTarget(*o.impl_);
    }
    bool operator==(std::nullptr_t) const { return !impl_; }

private:
    std::shared_ptr<const Impl> impl_;
};

} // namespace engine
