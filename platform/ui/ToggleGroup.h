// Keeps at most one toggle of a set on (exactly one unless switching all off is allowed).
#pragma once

#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {

class Toggle;

class ToggleGroup : public MonoBehaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Switches every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    // The toggles that are on (as the engine names it), in registration order.
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Every toggle off, even when the group does not normally allow it.
    void SetAllTogglesOff(bool sendCallback = true);

private:
    std::vector<Toggle*> Live() const;
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
