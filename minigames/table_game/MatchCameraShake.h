// The table game's camera: shakes its rotation when a paddle strikes the puck, on a goal and at the
// end of a match, and keeps easing its x and y towards the world origin in every physics step.
#pragma once

#include <vector>

#include "minigames/table_game/MatchTypes.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"

namespace lh::table_game {

class MatchManager;
class TouchPaddle;

struct ShakeSettings {
    float amplitude = 0.f;
    float duration = 0.f; // seconds
};

class MatchCameraShake : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoPlayersLog =
        "MatchCameraShake: the match reported its paddles spawned but has none; puck hits do not shake.";
    static constexpr std::string_view NoManagerLog = "MatchCameraShake: the match manager is not set; nothing shakes.";

    engine::Ref<MatchManager> matchManager;
    float easeFactor = 0.3f;
    ShakeSettings goalShake;
    ShakeSettings matchOverShake;
    ShakeSettings puckHitShake;
    bool shaking = false;
    float intensity = 0.f;
    float decay = 0.f;
    engine::Vector3 easedPosition{0, 0, 0};
    engine::Quaternion baseRotation = engine::Quaternion::identity();
    std::vector<engine::Ref<TouchPaddle>> players;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override { ShakeStep(); }

    void OnPlayersSpawned();
    // Dropped while a shake runs.
    void Shake(float amplitude, float duration);
    void ShakeStep();
    // The ease alone; no engine message runs it (per frame it would tie the ease to the frame rate).
    void EaseStep();

private:
    void OnGoal(PlayerSide scorer);
    void OnMatchOver(PlayerSide winner);
    void OnPuckHit(TouchPaddle* paddle);
};

} // namespace lh::table_game
