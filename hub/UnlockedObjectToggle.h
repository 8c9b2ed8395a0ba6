// Shows an object only when an unlock id is in the user record; while the id's progress flag is
// not yet set it looks again on every flag change.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <string>

namespace lh {

class ProgressFlags;

class UnlockedObjectToggle : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Target;
    std::string UnlockId;

    // The flag already set: the object is set once and left alone. Otherwise it waits on the flags.
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    // The flags waited on, so the handler comes off the same instance it went on.
    engine::Ref<ProgressFlags> waitingOn_;
};

} // namespace lh
