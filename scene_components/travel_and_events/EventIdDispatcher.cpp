// Subscriptions and raises of the per-object bus.
#include "scene_components/travel_and_events/EventIdDispatcher.h"

#include <algorithm>

#include "scene_components/travel_and_events/EventIdAction.h"

namespace lh {
namespace {

// Subscribe and Unsubscribe both build the callback here, because removal finds the entry by
// equality.
engine::Action<> TriggerOf(EventIdAction* action) { return engine::Action<>(action, &EventIdAction::Trigger); }

} // namespace

// Repeats are not filtered: an action subscribed twice is triggered twice per raise and needs two
// Unsubscribe calls.
void EventIdDispatcher::Subscribe(EventId id, EventIdAction* action) {
    if (!action) return;
    listeners[id].push_back(TriggerOf(action));
}

void EventIdDispatcher::Unsubscribe(EventId id, EventIdAction* action) {
    auto it = listeners.find(id);
    if (it == listeners.end() || !action) return;
    auto& list = it->second;
    auto found = std::find(list.begin(), list.end(), TriggerOf(action));
    if (found != list.end()) list.erase(found);
}

void EventIdDispatcher::Raise(EventId id) {
    auto it = listeners.find(id);
    if (it == listeners.end()) return;
    // Copied because a callback may change the list, and growing or erasing it would invalidate
    // the iterators of this loop.
    const std::vector<engine::Action<>> snapshot = it->second;
    for (const auto& callback : snapshot) callback();
}

} // namespace lh
