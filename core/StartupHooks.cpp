/*
 * Hands the engine runtime four function pointers, the player's settings first and the hub's hook
 * last; the work itself is done in those functions.
 */
#include "core/StartupHooks.h"

#include "core/AddressablesService.h"
#include "core/CoroutineRunner.h"
#include "core/PlayerSettings.h"
#include "lessons/HubStartupHook.h"
#include "platform/runtime/Runtime.h"

namespace lh {

void InstallStartupHooks() {
    engine::Runtime::AddStartupHook(&PlayerSettings::Apply);
    engine::Runtime::AddStartupHook(&CoroutineRunner::Create);
    engine::Runtime::AddStartupHook(&AddressablesService::InstallIdTransform);
    engine::Runtime::AddStartupHook(&HubStartupHook::Install);
}

} // namespace lh
