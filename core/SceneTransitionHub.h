// The static switchboard of scene travel: where the learner is and was, and the events raised
// around scene loads. The loads themselves come with the scene travel; here is its state.
#pragma once

#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string>

namespace lh {

class SceneTransitionHub {
public:
    static inline int CurrentSceneIndex = 0;
    static inline engine::Vector3 SavedPosition{};
    static inline engine::Quaternion SavedRotation{};
    static inline std::string ContentKey;
    static inline std::string BuiltInSceneName;
    static inline engine::Event<int> SceneLoadStarted;
    static inline engine::Event<> SceneArrived;
    static inline engine::Event<> PlayerTeleported;
    static inline engine::Event<> HubReady;
    static inline bool IsLoading = false;

    // Every field back to its start: index 0, pose zero, keys none, the four events emptied.
    static void Reset();
};

} // namespace lh
