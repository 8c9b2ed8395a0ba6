/*
 * Keeps the score label of one side in step with the match manager. A goal by that side makes it
 * read the score again, while a rematch or newly spawned paddles write the zero text directly. It
 * holds no count of its own, so the manager remains the one source of the score.
 */
#include "minigames/table_game/MatchScoreText.h"

#include <string>

#include "minigames/ScoreTexts.h"
#include "minigames/table_game/MatchManager.h"
#include "platform/log/Debug.h"

namespace lh::table_game {

void MatchScoreText::OnEnable() {
    MatchManager* manager = matchManager.get();
    if (!manager) {
        engine::Debug::LogError("MatchScoreText: the match manager is not set; the score does not show.");
        return;
    }
    manager->GoalScored.Add(engine::Action<PlayerSide>(this, &MatchScoreText::OnGoal));
    manager->MatchRestarted.Add(engine::Action<>(this, &MatchScoreText::OnRestart));
    manager->PlayersSpawned.Add(engine::Action<>(this, &MatchScoreText::OnRestart));
}

void MatchScoreText::OnDisable() {
    MatchManager* manager = matchManager.get();
    if (!manager) return;
    manager->GoalScored.Remove(engine::Action<PlayerSide>(this, &MatchScoreText::OnGoal));
    manager->MatchRestarted.Remove(engine::Action<>(this, &MatchScoreText::OnRestart));
    manager->PlayersSpawned.Remove(engine::Action<>(this, &MatchScoreText::OnRestart));
}

void MatchScoreText::OnGoal(PlayerSide scorer) {
    if (scorer != side) return;
    MatchManager* manager = matchManager.get();
    engine::Text* text = scoreText.get();
    if (!manager || !text) return;
    // The manager counts the goal before it raises GoalScored, so this already reads the new
    // score.
    text->setText(ScoreTexts::Format(manager->GetScore(side)));
}

void MatchScoreText::OnRestart() {
    if (engine::Text* text = scoreText.get()) text->setText(std::string(ScoreTexts::ZeroScoreText));
}

} // namespace lh::table_game
