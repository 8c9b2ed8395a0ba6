// A process-wide signal with an ordered multicast listener list: duplicates allowed, removal takes
// the last occurrence, a raise walks the list as it was when the raise began.
#pragma once

#include "platform/events/Action.h"
#include "platform/events/Event.h"

#include <cstddef>

namespace lh {

template <class... Args> using GameSignalHandler = engine::Action<Args...>;

// GameSignal<> carries no argument; GameSignal<T> one, GameSignal<T1, T2> two, and so on.
template <class... Args> class GameSignal {
public:
    void AddListener(GameSignalHandler<Args...> handler) { listeners_.Add(std::move(handler)); }
    void RemoveListener(const GameSignalHandler<Args...>& handler) { listeners_.Remove(handler); }

    // A throwing listener ends this raise and the error reaches the caller.
    void Raise(Args... args) const { listeners_.Raise(args...); }

    void RemoveAllListeners() {
        auto snapshot = listeners_.Handlers();
        for (const auto& handler : snapshot) listeners_.Remove(handler);
    }

    std::size_t ListenerCount() const { return listeners_.Count(); }

private:
    engine::Event<Args...> listeners_;
};

} // namespace lh
