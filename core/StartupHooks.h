// What the player registers with the engine before the first scene: the persistent coroutine
// runner, the player's settings (environment table, content server address), the content
// system's address rewriting and the hub's scene content registry.
#pragma once

namespace lh {

void InstallStartupHooks();

} // namespace lh
