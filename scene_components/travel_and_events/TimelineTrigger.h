// Starts a timeline and announces its start and, the timeline's duration later, its end.
#pragma once

#include <string_view>

#include "platform/anim/PlayableDirector.h"
#include "platform/events/UnityEvent.h"
#include "platform/object/Object.h"
#include "scene_components/travel_and_events/EventIdAction.h"

namespace lh {

class TimelineTrigger : public EventIdAction {
public:
    static constexpr std::string_view FinishMessage = "Finish";

    engine::Ref<engine::PlayableDirector> director;
    engine::UnityEvent<> onStart;
    engine::UnityEvent<> onFinished;

    void Awake() override;
    // onStart, Play, then Finish by name after the duration (scaled); without a director the
    // finish comes in the next frame.
    void Execute() override;
    void Finish();
    // Editor: the director of this object.
    void Reset();
};

} // namespace lh
