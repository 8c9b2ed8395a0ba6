/*
 * Sets up the scene content registry, then installs the spawn spot selector.
 */
#include "lessons/HubStartupHook.h"

#include "core/SpawnSpotSelector.h"
#include "lessons/SceneContentRegistry.h"

namespace lh {

void HubStartupHook::Install() {
    SceneContentRegistry::Initialize();
    SpawnSpotSelector::Install();
}

} // namespace lh
