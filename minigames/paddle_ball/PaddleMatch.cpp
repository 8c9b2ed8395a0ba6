/*
 * Connects the score board, the ball and the opponent into a match. The board's CountdownFinished
 * event serves the ball, the ball's Goal event adds a point, and a goal then either starts the
 * next count-down or ends the match. After the end nothing serves again until Restart starts a new
 * count-down. The scores are kept here; the board just shows them.
 */
#include "minigames/paddle_ball/PaddleMatch.h"

#include <string>

#include "minigames/ScoreTexts.h"
#include "minigames/paddle_ball/OpponentPaddle.h"
#include "minigames/paddle_ball/PaddleBall.h"
#include "minigames/paddle_ball/PaddleScoreBoard.h"
#include "minigames/paddle_ball/PaddleSounds.h"
#include "platform/log/Debug.h"

namespace lh::paddle_ball {

// These lookups read the Instance references that the objects set in Awake, so a result can be
// null and callers check it.
OpponentPaddle* PaddleMatch::Opponent() const { return OpponentPaddle::Instance.get(); }
PaddleBall* PaddleMatch::Ball() const { return PaddleBall::Instance.get(); }
PaddleScoreBoard* PaddleMatch::Board() const { return PaddleScoreBoard::Instance.get(); }

void PaddleMatch::Start() {
    PaddleScoreBoard* board = Board();
    PaddleBall* ball = Ball();
    if (!board || !ball) {
        engine::Debug::LogError("PaddleMatch: the scene has no score board or no ball; no match is played.");
        return;
    }
    // Both handlers are added together or not at all, so a scene lacking either object gets no
    // serve and no goal count.
    board->CountdownFinished.Add(engine::Action<>(this, &PaddleMatch::ServeBall));
    ball->Goal.Add(engine::Action<bool>(this, &PaddleMatch::OnGoal));
}

void PaddleMatch::Update() {
    OpponentPaddle* opponent = Opponent();
    PaddleBall* ball = Ball();
    if (!opponent || !ball) {
        if (!missingReported_) engine::Debug::LogError("PaddleMatch: the scene has no opponent or no ball to track.");
        // Update runs each frame, so the flag keeps the same error from being logged again and
        // again.
        missingReported_ = true;
        return;
    }
    opponent->TrackBall(*ball);
}

void PaddleMatch::ServeBall() {
    if (PaddleBall* ball = Ball()) ball->ResetAndServe();
    if (OpponentPaddle* opponent = Opponent()) opponent->RandomizeAimOffset();
}

void PaddleMatch::OnGoal(bool playerScored) {
    PaddleScoreBoard* board = Board();
    if (playerScored) {
        PlayClip(PlayerGoalClip);
        ++playerScore;
    } else {
        PlayClip(OpponentGoalClip);
        ++opponentScore;
    }
    // The point is added before this call, so the board shows the new total of the side that
    // scored.
    if (board) board->SetScore(playerScored, playerScored ? playerScore : opponentScore);
    if (playerScore >= pointsToWin || opponentScore >= pointsToWin) EndMatch();
    else if (board) board->HideAndCountdown();
    // Also done after the deciding goal, so the paddle is sent back to its start whether or not
    // another serve follows.
    if (OpponentPaddle* opponent = Opponent()) opponent->StartReturnToStart();
}

void PaddleMatch::EndMatch() {
    // Goals add one point at a time and the match ends when a side reaches the limit, so the
    // winner holds exactly pointsToWin. With the default of 3, a score of 3 to 1 is a win and 1 to
    // 3 a loss.
    const bool won = playerScore == pointsToWin;
    if (PaddleScoreBoard* board = Board()) {
        board->ShowEndPanel(true);
        board->ShowResult(won);
    }
    PlayClip(won ? WinClip : LoseClip);
}

void PaddleMatch::Restart() {
    PaddleScoreBoard* board = Board();
    if (!board) {
        engine::Debug::LogError("PaddleMatch: the scene has no score board; the match is not restarted.");
        return;
    }
    board->HideAndCountdown();
    board->ResetScores();
    PaddleScoreBoard::SetObjectActive(board->endPanel.get(), false);
    // While this is false, a count-down begins with the intro text.
    board->introShown = false;
    playerScore = 0;
    opponentScore = 0;
}

} // namespace lh::paddle_ball
