// The computer's side in the table game: each physics step it picks where its paddle should go
// (wait in front of its half, close in on the puck in it, a wander point blended in, a short lunge
// in range) and writes that into the paddle's target; the paddle moves itself.
#pragma once

#include <memory>
#include <vector>

#include "minigames/table_game/MatchTypes.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"

namespace lh::table_game {

class MatchGoal;
class MatchManager;
class Puck;
class TouchPaddle;

class AiPaddle : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoHomeLogPrefix = "AiPaddle: no goal of side ";
    static constexpr std::string_view NoHomeLogSuffix = " carries the goal tag; defending the start position.";
    static constexpr std::string_view NoOpponentLog = "AiPaddle: no opponent paddle; the AI stays idle.";
    static constexpr std::string_view NoSettingsLog =
        "AiPaddle: no settings for this AI level; the paddle's target stays.";

    PlayerSide side = PlayerSide::None;
    engine::Ref<MatchManager> matchManager;
    std::shared_ptr<AiSettings> settings;
    engine::Vector3 homePosition{0, 0, 0};
    engine::Vector3 targetPosition{0, 0, 0};
    engine::Vector3 aimPosition{0, 0, 0};
    engine::Vector3 wanderPoint{0, 0, 0};
    engine::Vector3 wanderVelocity{0, 0, 0};
    engine::Bounds zoneBounds;
    engine::Ref<Puck> puck;
    engine::Ref<TouchPaddle> opponent;
    engine::Ref<TouchPaddle> paddle;
    std::vector<engine::Ref<MatchGoal>> homeGoals;
    float jitter = 1.0f;
    float approachDivisor = 3.0f;
    float strikeCooldown = 0.16f;
    float strikeTimer = 0.f;
    engine::Vector3 strikeOffset{0, 0, 0};

    bool managed() const { return managed_; }
    void setManaged(bool value) { managed_ = value; }

    // Paddle, points, side, home and zone from the object; run by the manager and at start-up.
    void Initialize();
    void FindHome();
    void FindOpponent();
    void ChooseTarget();
    void Wander();
    void Move();
    void RefreshBounds();
    // Range(0, r) - Range(0, r): small values come more often.
    static float RandomOffset(float range);

    void Start() override;
    void FixedUpdate() override;

private:
    bool managed_ = false;
    bool loggedNoSettings_ = false;
};

} // namespace lh::table_game
