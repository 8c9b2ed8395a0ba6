// What the player registers with the engine before the first scene: the persistent coroutine
// runner, the player's settings (environment table, content server address) and the content
// system's address rewriting.
#pragma once

namespace lh {

void InstallStartupHooks();

} // namespace lh
