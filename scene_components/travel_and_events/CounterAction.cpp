// The counter's steps.
#include "scene_components/travel_and_events/CounterAction.h"

namespace lh {

void CounterAction::Execute() {
    ++count;
    if (count >= requiredCount) {
        if (completeAction) completeAction->Execute();
        if (completeSound) completeSound->Play();
        hasFired = true;
        return;
    }
    if (stepAction) stepAction->Execute();
    if (stepSound) stepSound->Play();
    hasFired = false; // a once counter keeps answering until the count is reached
}

} // namespace lh
