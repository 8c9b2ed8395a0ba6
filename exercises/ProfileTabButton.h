// A tab toggle of the avatar panel: switched on, it shows its tab.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <cstdint>

namespace lh {

class ProfileTabButton : public engine::MonoBehaviour {
public:
    // 0 to 3.
    int32_t TabIndex = 0;

    // Wired to the toggle's value change in the scene; switching off does nothing.
    void OnToggled(bool on);
};

} // namespace lh
