// Where the guide line leads for a lesson target: the target's own place when it is in the
// player's area, else the portal towards its area, else the door towards its scene. Routes are
// depth-first searches over the registry's scene graph and the scene's portals.
#pragma once

#include "lessons/AreaPortal.h"
#include "lessons/ILessonTarget.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// A missing way or passage: a fault of the scene set-up, not of the learner.
class TargetLocationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelContentSpawner {
public:
    static constexpr std::string_view SceneRouteError = "No way leads from scene {0} to scene {1}.";
    static constexpr std::string_view AreaRouteError = "No way leads from area {0} to area {1}.";
    static constexpr std::string_view PassageMissingError =
        "Scene {0} has no passage towards {2} on the way to scene {1}.";
    static constexpr std::string_view InteractablePartsError =
        "The interactable {0} of the target has no parts to point at.";
    static constexpr std::string_view TargetKindError = "A lesson target of this kind has no place in a scene: {0}";

    static inline std::set<int32_t> VisitedScenes;
    static inline std::set<int32_t> VisitedAreas;
    static inline std::vector<engine::Ref<AreaPortal>> Candidates;
    // The AreaId value of the area in which the player was last found.
    static inline int32_t CurrentArea = 0;

    // None for a whole-scene target of the scene the learner is in (there is nothing to point
    // at); a missing way or passage throws TargetLocationError.
    static std::optional<engine::Vector3> GetTargetLocation(const ILessonTarget& target);
    // The same for a per-frame caller: none on an error, which is logged once until the next
    // different error or a success.
    static std::optional<engine::Vector3> TryGetTargetLocation(const ILessonTarget* target);

    // The neighbour of `current` on the first way found from `scene`; none when no way exists.
    // The caller empties VisitedScenes first.
    static std::optional<int32_t> FindNextScene(int32_t scene, int32_t current);
    // The first area to go to from `from` on a way to `to`; throws when there is none.
    static int32_t FindNextArea(int32_t from, int32_t to);
    static int32_t DetermineCurrentArea();
    // The area decided by the nearest portal on the level of `position` (0 without portals).
    static int32_t DetermineAreaAt(const engine::Vector3& position);

    static void Reset();
    static inline engine::ResetWithRuntime runtimeReset_{Reset};

private:
    static engine::Vector3 LocateInScene(const ILessonTarget& target, bool& found);
    static std::optional<int32_t> SearchArea(int32_t area, int32_t to);
    static inline std::string lastError_;
};

} // namespace lh
