// Placed in a puzzle scene: plays the cue of the active scene's name on the persistent cue router
// when the scene starts, and stops the cues when it ends.
#pragma once

#include <array>
#include <string_view>

#include "platform/object/MonoBehaviour.h"

namespace lh {

class SceneTag : public engine::MonoBehaviour {
public:
    // In cue key order: the first name plays key 0, the fourth key 3.
    static constexpr std::array<std::string_view, 4> SceneNames{"PuzzleMenu", "PuzzleLevel", "CardBoard",
                                                                "PickAnswers"};

    void Start() override { PlayForActiveScene(); }
    void OnDestroy() override { StopCues(); }
    // Nothing without a router or for a scene of another name.
    void PlayForActiveScene();
    void StopCues();
};

} // namespace lh
