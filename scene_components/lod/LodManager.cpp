/*
 * Appends every activator to the manager's list and, from the second on, logs a warning but still
 * keeps it.
 */
#include "scene_components/lod/LodManager.h"

#include <string>

#include "platform/log/Debug.h"
#include "scene_components/lod/ProximityActivator.h"

namespace lh {

void LodManager::RegisterActivator(ProximityActivator* activator) {
    activators.emplace_back(activator);
    if (activators.size() > 1) engine::Debug::LogWarning(std::string(SecondActivatorWarning));
}

} // namespace lh
