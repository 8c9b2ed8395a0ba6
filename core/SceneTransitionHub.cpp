#include "core/SceneTransitionHub.h"

namespace lh {

void SceneTransitionHub::Reset() {
    CurrentSceneIndex = 0;
    SavedPosition = engine::Vector3{};
    SavedRotation = engine::Quaternion{};
    ContentKey.clear();
    BuiltInSceneName.clear();
    SceneLoadStarted.Clear();
    SceneArrived.Clear();
    PlayerTeleported.Clear();
    HubReady.Clear();
    IsLoading = false;
}

} // namespace lh
