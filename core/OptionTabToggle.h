// A tab toggle of the inventory screen: switched on, it shows its tab.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <cstdint>

namespace lh {

class OptionTabToggle : public engine::MonoBehaviour {
public:
    int32_t TabIndex = 0;

    // The toggle's value-changed handler; without an inventory screen it does nothing.
    void OnToggleChanged(bool on);
};

} // namespace lh
