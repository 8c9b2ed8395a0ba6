/*
 * Writes one fixed line to the engine's log each time LogMessage is called.
 */
#include "creature_ai/demo/DebugLogOnCall.h"

#include <string>

#include "creature_ai/demo/DemoTexts.h"
#include "platform/log/Debug.h"

namespace lh::creatures {

void DebugLogOnCall::LogMessage() { engine::Debug::Log(std::string(DemoTexts::DebugLogMessage)); }

} // namespace lh::creatures
