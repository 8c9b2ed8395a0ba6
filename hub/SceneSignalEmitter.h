// Raises the lesson message that names a hub scene; reached from scene wiring.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <cstdint>
#include <string_view>

namespace lh {

class SceneSignalEmitter : public engine::MonoBehaviour {
public:
    // {0}: the scene's name; a number that names no hub scene is written as the number.
    static constexpr std::string_view SceneMessageFormat = "SceneSignal:{0}";
    static constexpr std::string_view EmittedLog = "Scene signal raised: ";

    // A SceneId value.
    int32_t Scene = 0;

    // The argument comes from scene wiring and is not used.
    void Emit(int unused = 0);
};

} // namespace lh
