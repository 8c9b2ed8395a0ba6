// The table game's message panel: a short message after each goal and the result at the end of a
// match, kept until the next rematch or match.
#pragma once

#include <string_view>

#include "minigames/table_game/MatchTypes.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/ui/Text.h"

namespace lh::table_game {

class MatchManager;

class MatchMessagePanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view Side1GoalMessage = "Goal for player 1!";
    static constexpr std::string_view Side2GoalMessage = "Goal for player 2!";
    static constexpr std::string_view Side1WinMessage = "Player 1 wins!";
    static constexpr std::string_view Side2WinMessage = "Player 2 wins!";
    static constexpr std::string_view NoManagerLog =
        "MatchMessagePanel: the match manager is not set; no message shows.";

    engine::Ref<MatchManager> matchManager;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::Component> panel;
    bool matchOver = false;

    void OnEnable() override;
    void OnDisable() override;

    void OnGoal(PlayerSide scorer);
    void OnServe(MatchManager* manager);
    void OnMatchOver(PlayerSide winner);
    // Also on a new match's spawned paddles: a finished match's result does not carry over.
    void OnRestart();

private:
    void ShowPanel(bool show);
    void SetText(std::string_view text);
};

} // namespace lh::table_game
