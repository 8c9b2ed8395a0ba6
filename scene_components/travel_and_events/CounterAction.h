// Counts its executions: each step below the required count runs the step action and sound,
// every one from the count on runs the completion (again at every later execution).
#pragma once

#include <cstdint>

#include "platform/object/Object.h"
#include "scene_components/travel_and_events/CooldownAudioPlayer.h"
#include "scene_components/travel_and_events/EventIdAction.h"

namespace lh {

class CounterAction : public EventIdAction {
public:
    int32_t count = 0; // only grows
    int32_t requiredCount = 3;
    engine::Ref<CooldownAudioPlayer> stepSound;
    engine::Ref<EventIdAction> stepAction;
    engine::Ref<CooldownAudioPlayer> completeSound;
    engine::Ref<EventIdAction> completeAction;

    // Calls the actions' Execute directly, past their gates.
    void Execute() override;
};

} // namespace lh
