// The tracing puzzle of the sample: a door in the town leads to its menu scene (the level select,
// the settings and the mode toggle), a level button to its puzzle scene (the controller with its
// clock, stars, result panel, hints, pens, panels and back key). Both are scenes of their own,
// loaded by name; the hub root is hidden while they run.
#pragma once

#include <string_view>

#include "minigames/tracing/SceneTag.h"

namespace lh::app {

class TracingPuzzleScenes {
public:
    // The names the scene tag knows, so that each scene plays its cue on the persistent router.
    static constexpr std::string_view MenuScene = SceneTag::SceneNames[0];
    static constexpr std::string_view PuzzleScene = SceneTag::SceneNames[1];
    static constexpr std::string_view DoorName = "PuzzleDoor";
    static constexpr std::string_view SetTitle = "Fruits";
    static constexpr int LevelCount = 3;
    // The pens and the parent of the levels (the level buttons are the level select's).
    static constexpr std::string_view RedPenName = "RedPen";
    static constexpr std::string_view BluePenName = "BluePen";
    static constexpr std::string_view LevelParentName = "PuzzleLevels";
    static constexpr float DoorLoadDelay = 0.5f;

    // The two scenes by name.
    static void Register();
    // The town's door to the menu scene.
    static void AddDoor();
    static void BuildMenu();
    static void BuildPuzzle();
};

} // namespace lh::app
