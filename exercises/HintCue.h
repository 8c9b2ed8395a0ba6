// A cue on a hint target's child: what it plays when triggered is wired in the scene.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

class HintCue : public engine::MonoBehaviour {
public:
    engine::UnityEvent<> Triggered;
    int TriggerCount = 0;

    virtual void Trigger() {
        ++TriggerCount;
        Triggered.Invoke();
    }
};

} // namespace lh
