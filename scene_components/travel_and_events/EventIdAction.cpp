// The action's subscription and its gate.
#include "scene_components/travel_and_events/EventIdAction.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "scene_components/travel_and_events/EventIdDispatcher.h"

namespace lh {

void EventIdAction::Awake() {
    // Gives Execute the name by which Fire's delayed Invoke calls it.
    RegisterMessage(std::string(ExecuteMessage), [this] { Execute(); });
    Subscribe();
}

void EventIdAction::OnDestroy() {
    // The id is the key of the list searched, so eventId must still be the one used in Subscribe.
    if (EventIdDispatcher* d = dispatcher_.get()) d->Unsubscribe(eventId, this);
}

void EventIdAction::Subscribe() {
    dispatcher_ = GetComponent<EventIdDispatcher>();
    if (!dispatcher_) {
        engine::Debug::LogError(std::string(NoDispatcherError) + gameObject()->name());
        return;
    }
    dispatcher_->Subscribe(eventId, this);
}

void EventIdAction::Trigger() {
    if (once && hasFired) return;
    hasFired = true;
    if (cooldown > 0.f) {
        const float now = engine::Time::time();
        if (!(now > lastFireTime + cooldown)) return;
        // Counts from the delayed run, not from the answer: with delay 1 and cooldown 2, an answer
        // at 10 stores 11, and the next must come after 13.
        lastFireTime = now + delay;
        Fire();
        return;
    }
    Fire();
}

void EventIdAction::Fire() {
    if (delay > 0.f) Invoke(ExecuteMessage, delay);
    else Execute();
}

} // namespace lh
