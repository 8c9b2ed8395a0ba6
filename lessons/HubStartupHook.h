// The hub's own start-up work, run once before the first scene: the scene content registry's
// graphs and its following of scene travel, and the section reward trip's hub-ready handler.
#pragma once

namespace lh {

class HubStartupHook {
public:
    // Subscribes each handler once, however often it runs.
    static void Install();
};

} // namespace lh
