#include "lessons/HubStartupHook.h"

#include "lessons/SceneContentRegistry.h"

namespace lh {

void HubStartupHook::Install() { SceneContentRegistry::Initialize(); }

} // namespace lh
