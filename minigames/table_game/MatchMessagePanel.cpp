/*
 * Shows goal and win messages by following the match manager's events. The panel starts hidden, a
 * goal shows it and the next serve hides it. The end of a match sets a flag that blocks both
 * reactions, so the result stays up until a rematch or newly spawned paddles clear it.
 */
#include "minigames/table_game/MatchMessagePanel.h"

#include <string>

#include "minigames/table_game/MatchManager.h"
#include "platform/log/Debug.h"

namespace lh::table_game {

void MatchMessagePanel::OnEnable() {
    ShowPanel(false);
    MatchManager* manager = matchManager.get();
    if (!manager) {
        engine::Debug::LogError(NoManagerLog);
        return;
    }
    manager->GoalScored.Add(engine::Action<PlayerSide>(this, &MatchMessagePanel::OnGoal));
    manager->PuckServed.Add(engine::Action<MatchManager*>(this, &MatchMessagePanel::OnServe));
    manager->MatchOver.Add(engine::Action<PlayerSide>(this, &MatchMessagePanel::OnMatchOver));
    manager->MatchRestarted.Add(engine::Action<>(this, &MatchMessagePanel::OnRestart));
    manager->PlayersSpawned.Add(engine::Action<>(this, &MatchMessagePanel::OnRestart));
}

void MatchMessagePanel::OnDisable() {
    MatchManager* manager = matchManager.get();
    if (!manager) return;
    manager->GoalScored.Remove(engine::Action<PlayerSide>(this, &MatchMessagePanel::OnGoal));
    manager->PuckServed.Remove(engine::Action<MatchManager*>(this, &MatchMessagePanel::OnServe));
    manager->MatchOver.Remove(engine::Action<PlayerSide>(this, &MatchMessagePanel::OnMatchOver));
    manager->MatchRestarted.Remove(engine::Action<>(this, &MatchMessagePanel::OnRestart));
    manager->PlayersSpawned.Remove(engine::Action<>(this, &MatchMessagePanel::OnRestart));
}

void MatchMessagePanel::OnGoal(PlayerSide scorer) {
    // The winning goal's GoalScored arrives after MatchOver; without this test "Player 1 wins!"
    // would at once be replaced by "Goal for player 1!".
    if (matchOver) return;
    ShowPanel(true);
    if (scorer == PlayerSide::Side1) SetText(Side1GoalMessage);
    else if (scorer == PlayerSide::Side2) SetText(Side2GoalMessage);
}

void MatchMessagePanel::OnServe(MatchManager*) {
    if (!matchOver) ShowPanel(false);
}

void MatchMessagePanel::OnMatchOver(PlayerSide winner) {
    // Set first and cleared only in OnRestart, which serves both a rematch and a new match.
    matchOver = true;
    ShowPanel(true);
    if (winner == PlayerSide::Side1) SetText(Side1WinMessage);
    else if (winner == PlayerSide::Side2) SetText(Side2WinMessage);
}

void MatchMessagePanel::OnRestart() {
    matchOver = false;
    ShowPanel(false);
}

void MatchMessagePanel::ShowPanel(bool show) {
    // Switches the whole object that carries the panel component. With no panel set nothing is
    // shown or hidden, but SetText still writes the text.
    if (engine::Component* c = panel.get()) c->gameObject()->SetActive(show);
}

void MatchMessagePanel::SetText(std::string_view text) {
    if (engine::Text* t = messageText.get()) t->setText(std::string(text));
}

} // namespace lh::table_game
