// A pair of behaviours of which one is enabled: the on and off looks of a settings switch, or any
// two states a screen flips between.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class BehaviourSwitch : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Behaviour> First;
    engine::Ref<engine::Behaviour> Second;

    void SetFirstEnabled(bool on) {
        if (engine::Behaviour* first = First.get()) first->setEnabled(on);
        if (engine::Behaviour* second = Second.get()) second->setEnabled(!on);
    }
};

} // namespace lh
