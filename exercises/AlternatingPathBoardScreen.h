// The path board that plays two tracing sets in turn, level by level: set A, then set B at the same
// index, then both at the next; a level ends at its first finished group.
#pragma once

#include <string_view>

#include "minigames/tracing/PathGameVariantController.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class AlternatingPathBoardScreen : public PathGameVariantController {
public:
    static constexpr std::string_view PathSetNameA = "PathBoardLevelsA";
    static constexpr std::string_view PathSetNameB = "PathBoardLevelsB";
    static constexpr std::string_view ActorDoneTrigger = "Done";

    // Its Animator plays the celebration at each level end.
    engine::Ref<engine::GameObject> Character;

    void Start() override;
    void OnAllShapesDone() override;
    engine::Coroutine NextLevelRoutine() override;
};

} // namespace lh
