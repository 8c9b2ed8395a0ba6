// Holds at most one content scene loaded additively by key, and unloads it again; both steps are
// coroutines a screen's own routine awaits.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ContentOperation.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class AdditiveSceneSlot : public engine::MonoBehaviour {
public:
    static constexpr float SettleSeconds = 0.5f;
    static constexpr int LoadPriority = 100;
    static constexpr std::string_view LoadFailedMessage = "The content scene could not be loaded: ";
    static constexpr std::string_view UnloadFailedMessage = "The content scene could not be unloaded: ";
    static constexpr std::string_view NothingToUnloadMessage = "No content scene is held to unload";

    // Ends when the load has completed. A failed load logs an error and stores nothing (a scene
    // held before stays held); a second load replaces the held scene without unloading it.
    engine::Coroutine LoadRoutine(std::string key);
    // Ends SettleSeconds (scaled) after the unload has completed; the slot is empty from then on.
    // With nothing held it logs a warning and still waits the settle time.
    engine::Coroutine UnloadRoutine();

    bool HasScene() const { return scene_ != nullptr; }
    const std::shared_ptr<engine::SceneLoadOperation>& Scene() const { return scene_; }

private:
    std::shared_ptr<engine::SceneLoadOperation> scene_;
};

} // namespace lh
