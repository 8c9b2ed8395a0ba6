// The hub's own start-up work, run once before the first scene: the scene content registry's
// graphs and its following of scene travel.
#pragma once

namespace lh {

class HubStartupHook {
public:
    static void Install();
};

} // namespace lh
