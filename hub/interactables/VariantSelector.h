// A room object with alternative variants. Here so far: the edit-mode switch that the hub menu
// raises and every selector follows; the variants and their chooser come with the rest of it.
#pragma once

#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class VariantSelector : public engine::MonoBehaviour {
public:
    static inline engine::Event<bool> EditModeChanged;
    static inline engine::ResetWithRuntime editModeChangedReset_{[] { EditModeChanged.Clear(); }};
};

} // namespace lh
