// The multicast list of the system's events: add appends (duplicates allowed), remove takes out
// the last equal entry, raise calls a snapshot in order, and a throwing handler stops the raise
// with the error reaching the sender.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/events/Action.h"

namespace engine {

template <class... Args> class Event {
public:
    using Handler = Action<Args...>;

    // An empty handler is ignored.
    void Add(Handler h) {
        if (h) list_.push_back(std::move(h));
    }
    void Remove(const Handler& h) {
        for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
            if (*it == h) {
                list_.erase(std::next(it).base());
                return;
            }
        }
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const Handler& h) {
        Remove(h);
        return *this;
    }
    // `event = handler`: replaces every subscriber.
    void Set(Handler h) {
        list_.clear();
        Add(std::move(h));
    }
    void Clear() { list_.clear(); }

    // Over a snapshot: a handler added during the raise first runs at the next one, and one removed
    // during it still runs in this one.
    void Raise(Args... args) const {
        if (list_.empty()) return;
        if (list_.size() == 1) { // a snapshot of one, without allocating (per-frame raises)
            Handler only = list_.front();
            only(args...);
            return;
        }
        auto snapshot = list_;
        for (auto& h : snapshot) h(args...);
    }
    void Invoke(Args... args) const { Raise(std::forward<Args>(args)...); }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const { return !list_.empty(); }
    explicit operator bool() const { return HasSubscribers(); }
    std::size_t Count() const { return list_.size(); }
    const std::vector<Handler>& Handlers() const { return list_; }

private:
    std::vector<Handler> list_;
};

} // namespace engine
