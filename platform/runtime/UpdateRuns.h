// Runs of one behaviour type's Update stepped in one call: a type with thousands of instances can
// walk those that sit next to each other in the update pass in one tight loop.
//
// A type opts in with a static `UpdateRun(pass, begin, end)` and `using UpdateRunOwner = <the class
// that defines both>`. The frame loop then hands it each run of consecutive pass entries of types
// that share the same function; it must step every live (non-null) entry from `begin` to `end` in
// order exactly as its Update would, reading `pass` afresh at each entry (an update may disable or
// add behaviours), and log what an entry throws (Debug::LogException) before going on, as the
// frame loop does. A subclass that overrides Update is stepped one by one again.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class MonoBehaviour;

using UpdateRunFn = void (*)(std::vector<MonoBehaviour*>& pass, std::size_t begin, std::size_t end);

namespace detail {
template <class T> constexpr UpdateRunFn UpdateRunOf() {
    if constexpr (requires {
                      typename T::UpdateRunOwner;
                      T::UpdateRun;
                  }) {
        if constexpr (std::is_same_v<decltype(&T::Update), void (T::UpdateRunOwner::*)()>) return &T::UpdateRun;
        else return nullptr;
    } else return nullptr;
}
} // namespace detail

} // namespace engine
