// The event type of UI components: listeners wired by the scene ("persistent") and listeners added
// at run time. Clearing drops only the run-time ones, so code that rewires a button keeps the
// scene's wiring.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/events/Action.h"

namespace engine {

template <class... Args> class UnityEvent {
public:
    using Listener = Action<Args...>;

    // An empty listener is ignored; adding one twice makes it run twice.
    void AddListener(Listener l) {
        if (l) runtime_.push_back(std::move(l));
    }
    // Takes out the last equal run-time listener; persistent ones are left alone.
    void RemoveListener(const Listener& l) {
        for (auto it = runtime_.rbegin(); it != runtime_.rend(); ++it) {
            if (*it == l) {
                runtime_.erase(std::next(it).base());
                return;
            }
        }
    }
    void RemoveAllListeners() { runtime_.clear(); }

    // Wiring made when the scene is built; survives RemoveAllListeners.
    void AddPersistentListener(Listener l) {
        if (l) persistent_.push_back(std::move(l));
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    std::size_t RuntimeListenerCount() const { return runtime_.size(); }

    // Persistent listeners first, then run-time ones, over a snapshot: a listener may add or remove
    // others, which counts from the next call. A throwing listener stops the call and the error
    // reaches the caller.
    void Invoke(Args... args) const {
        if (persistent_.empty() && runtime_.empty()) return;
        if (persistent_.size() + runtime_.size() == 1) { // a snapshot of one, without allocating
            Listener only = persistent_.empty() ? runtime_.front() : persistent_.front();
            only(args...);
            return;
        }
        std::vector<Listener> snapshot;
        snapshot.reserve(persistent_.size() + runtime_.size());
        snapshot.insert(snapshot.end(), persistent_.begin(), persistent_.end());
        snapshot.insert(snapshot.end(), runtime_.begin(), runtime_.end());
        for (auto& l : snapshot) l(args...);
    }

private:
    std::vector<Listener> persistent_;
    std::vector<Listener> runtime_;
};

} // namespace engine
