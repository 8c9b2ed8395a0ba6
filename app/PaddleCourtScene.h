// The paddle court, a content scene of the sample catalog: the paddle-and-ball game on its own
// ground far from the town's colliders, reached by a door in the town and left by a button on the
// end panel.
#pragma once

#include <string_view>

namespace engine {
class Scene;
struct ContentBundle;
} // namespace engine

namespace lh::app {

class PaddleCourtScene {
public:
    static constexpr std::string_view SceneKey = "PaddleCourt";
    static constexpr std::string_view DoorName = "PaddleDoor";
    static constexpr std::string_view LeaveButtonName = "LeaveCourtButton";
    static constexpr std::string_view RestartButtonName = "RestartCourtButton";

    // The content scene's builder under its key.
    static void Register();
    // The town's door to the court.
    static void AddDoor();
    // The bundle may set the opponent's speed ("opponentSpeed"); the scene's build starts the first
    // count-down.
    static void Build(engine::Scene& scene, const engine::ContentBundle& bundle);
};

} // namespace lh::app
