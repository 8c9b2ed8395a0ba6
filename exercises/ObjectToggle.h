// Shows or hides one object from scene events.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

// Routes scene events to one setter that switches the target on or off and does nothing when there
// is no target.
class ObjectToggle : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Target;
    bool Inverted = false;

    // Inverted counts only here: when it is set, Show hides the target.
    void Show() { Set(!Inverted); }
    void SetHidden(bool hidden) { Set(!hidden); }
    void SetShown(bool shown) { Set(shown); }

private:
    void Set(bool active) {
        if (engine::GameObject* target = Target.get()) target->SetActive(active);
    }
};

} // namespace lh
