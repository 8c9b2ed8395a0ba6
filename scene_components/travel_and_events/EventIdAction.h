// The base of the event-bus actions: subscribes to its object's dispatcher and runs Execute when
// its id is raised, gated by a once flag, a cooldown and a delay.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "scene_components/travel_and_events/EventId.h"

namespace lh {

class EventIdDispatcher;

class EventIdAction : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ExecuteMessage = "Execute";
    static constexpr std::string_view NoDispatcherError = "An event action needs an EventIdDispatcher on its object: ";

    EventId eventId = EventId::None;
    bool once = false;
    float cooldown = 0.f; // seconds between answers, when above 0
    float delay = 0.f;    // seconds from answering to Execute, when above 0
    bool hasFired = false;
    float lastFireTime = 0.f; // when the last gated answer runs

    // The action itself; a CounterAction calls it directly, past the gate.
    virtual void Execute() = 0;
    // The gate: once, then the strict cooldown test (time > lastFireTime + cooldown).
    virtual void Trigger();

    void Awake() override;
    void OnDestroy() override;

    // Subscribes for `eventId` on this object's dispatcher; without one, one error.
    void Subscribe();
    // Execute now, or by name after `delay` scaled seconds (several may be pending).
    void Fire();

private:
    engine::Ref<EventIdDispatcher> dispatcher_;
};

} // namespace lh
