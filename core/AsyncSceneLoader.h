// The body of a hub scene load: behind an opaque loading screen, a single-mode load with its
// activation held until it is ready, then the on-loaded action.
#pragma once

#include "platform/events/Action.h"
#include "platform/runtime/Coroutine.h"

#include <string_view>

namespace lh {

class AsyncSceneLoader {
public:
    // Real time, so a paused game still loads.
    static constexpr float SettleDelay = 0.1f;
    static constexpr float ReadyProgress = 0.9f;
    static constexpr std::string_view SceneMissingLog = "Scene travel: the scene is not in the build: ";

    static engine::Coroutine Run(int sceneIndex, engine::Action<> onLoaded);
};

} // namespace lh
