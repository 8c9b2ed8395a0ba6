// The timeline's start and its finish by name.
#include "scene_components/travel_and_events/TimelineTrigger.h"
#include "platform/object/GameObject.h"

#include <string>

namespace lh {

// Raises the start event, plays the timeline and schedules the finish event by message name; Awake
// registers that name so that the delayed call can reach Finish.
void TimelineTrigger::Awake() {
    RegisterMessage(std::string(FinishMessage), [this] { Finish(); });
    EventIdAction::Awake();
}

void TimelineTrigger::Execute() {
    onStart.Invoke();
    float length = 0.f;
    if (director) {
        director->Play();
        // Read once at the start, so a later change of the duration does not move the finish.
        length = static_cast<float>(director->duration);
    }
    Invoke(FinishMessage, length);
}

void TimelineTrigger::Finish() { onFinished.Invoke(); }

void TimelineTrigger::Reset() { director = GetComponent<engine::PlayableDirector>(); }

} // namespace lh
