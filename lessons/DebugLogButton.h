// A scene button's check that its wiring works: writes one fixed log line.
#pragma once

#include "platform/log/Debug.h"
#include "platform/object/MonoBehaviour.h"

#include <string_view>

namespace lh {

class DebugLogButton : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DebugLogText = "The debug button was pressed.";

    void LogMessage() { engine::Debug::Log(DebugLogText); }
};

} // namespace lh
