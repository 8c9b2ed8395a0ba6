// Forwarding to the loader.
#include "scene_components/travel_and_events/SceneTravelCommands.h"

#include "scene_components/travel_and_events/SceneTravelLoader.h"

namespace lh {

// Forwards each call to the static functions of SceneTravelLoader; the coroutines run on the
// loader, so a reload under way does not depend on this component.
void SceneTravelCommands::Reload(bool flag) { SceneTravelLoader::Reload(flag); }
void SceneTravelCommands::Travel(ScenePortal* portal) { SceneTravelLoader::Travel(portal); }
void SceneTravelCommands::ReloadAfter(float delay) { SceneTravelLoader::ReloadAfter(delay, false); }
void SceneTravelCommands::ReloadAfterAlt(float delay) { SceneTravelLoader::ReloadAfter(delay, true); }

} // namespace lh
