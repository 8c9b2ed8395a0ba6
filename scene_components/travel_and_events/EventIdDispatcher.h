// The event bus of one game object: per event id, the actions of that object that answer it.
#pragma once

#include <map>
#include <vector>

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "scene_components/travel_and_events/EventId.h"

namespace lh {

class EventIdAction;

class EventIdDispatcher : public engine::MonoBehaviour {
public:
    // Callbacks bound to their action's Trigger (an override is called); in subscription order.
    std::map<EventId, std::vector<engine::Action<>>> listeners;

    void Subscribe(EventId id, EventIdAction* action);
    // Takes out the first binding of the action's Trigger; nothing for an id never subscribed.
    void Unsubscribe(EventId id, EventIdAction* action);
    // Walks a snapshot of the id's list, so a callback that subscribes or unsubscribes on the same
    // id changes the next raise, not this one.
    void Raise(EventId id);
};

} // namespace lh
