/*
 * Turns the Scene number into a name, or into its digits when it has none, then raises the
 * formatted text on the shared message signal and logs the same text.
 */
#include "hub/SceneSignalEmitter.h"

#include "core/GameSignals.h"
#include "lessons/SceneId.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

#include <string>

namespace lh {

void SceneSignalEmitter::Emit(int) {
    const std::optional<std::string_view> name = SceneIds::NameOf(Scene);
    const std::string text = name ? std::string(*name) : std::to_string(Scene);
    const std::string message = engine::StringUtil::Format(SceneMessageFormat, text);
    GameSignals::Message->Raise(message);
    engine::Debug::Log(std::string(EmittedLog) + message);
}

} // namespace lh
