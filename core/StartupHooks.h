// What the player registers with the engine before the first scene: the persistent coroutine
// runner and the player's settings (environment table, content server address).
#pragma once

namespace lh {

void InstallStartupHooks();

} // namespace lh
