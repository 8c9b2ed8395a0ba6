// The rules of the paddle-and-ball game: serves after each count-down, counts goals to the winning
// score, shows the result and restarts. It reports nothing to the hub.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"

namespace lh::paddle_ball {

class OpponentPaddle;
class PaddleBall;
class PaddleScoreBoard;

class PaddleMatch : public engine::MonoBehaviour {
public:
    static constexpr int PlayerGoalClip = 1;
    static constexpr int OpponentGoalClip = 2;
    static constexpr int WinClip = 3;
    static constexpr int LoseClip = 4;

    int32_t playerScore = 0;
    int32_t opponentScore = 0;
    int32_t pointsToWin = 3;

    OpponentPaddle* Opponent() const;
    PaddleBall* Ball() const;
    PaddleScoreBoard* Board() const;

    void Start() override;
    void Update() override;

    void ServeBall();
    void OnGoal(bool playerScored);
    void EndMatch();
    // Wired to the end panel's button.
    void Restart();

private:
    bool missingReported_ = false;
};

} // namespace lh::paddle_ball
