// Process-wide state that a runtime reset returns to its start-up value: one line beside each static.
//
// Every static of the engine and the game that a scene can change registers how a reset forgets it,
// so that `Runtime::Reset` returns the process to the state before the first scene. Place one of
// these beside the static it forgets, constructed at start-up:
//
//   static inline bool SkipPopups = false;
//   static inline engine::ResetWithRuntime skipPopupsReset_{SkipPopups}; // back to `false`
//
//   static inline engine::Event<> HubReady;
//   static inline engine::ResetWithRuntime hubReadyReset_{[] { HubReady.Clear(); }};
//
//   namespace { const engine::ResetWithRuntime cacheReset{[] { Cache().clear(); }}; } // in a .cpp
//
// The value form keeps a copy of what the static holds when the registration is made, so it sits
// after the static's own initialiser. In a class template, name the registration in a member that
// runs (in Awake, say): a template's statics exist only once named. A static that must outlive
// resets says why on its line ("outlives resets: ..."); scripts/check_statics.py lists the others.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/runtime/Runtime.h"

namespace engine {

class ResetWithRuntime {
public:
    // Runs `reset` at every runtime reset, after the objects are gone.
    explicit ResetWithRuntime(std::function<void()> reset) { Runtime::AddResetHook(std::move(reset)); }

    // Puts `value` back to what it holds now.
    template <class T>
    requires(!std::is_function_v<T> && !std::is_const_v<T> && !std::is_invocable_v<T&> &&
             std::is_copy_assignable_v<T>) explicit ResetWithRuntime(T& value)
        : ResetWithRuntime([&value, initial = value] { value = initial; }) {}

    ResetWithRuntime(const ResetWithRuntime&) = delete;
    ResetWithRuntime& operator=(const ResetWithRuntime&) = delete;
};

} // namespace engine
