// The creature panel for whatever creature the camera looks at.
#pragma once

#include "creature_ai/core/CreatureInfoPanel.h"

namespace lh::creatures {

class LookedAtCreaturePanel : public CreatureInfoPanel {
protected:
    // A ray along this object's forward, lookRange long: a tagged creature it hits is shown afresh.
    void Look() override;
};

} // namespace lh::creatures
