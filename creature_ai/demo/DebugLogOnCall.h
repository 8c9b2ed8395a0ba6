// One operation for scene wiring that writes a fixed information line, to see that a call arrived.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh::creatures {

class DebugLogOnCall : public engine::MonoBehaviour {
public:
    void LogMessage();
};

} // namespace lh::creatures
