// The fixed texts of the table game: tags, the end-of-match message the hub's lessons wait for,
// and the log lines.
#pragma once

#include <string_view>

namespace lh::table_game {

inline constexpr std::string_view PuckTag = "Puck";
inline constexpr std::string_view GoalTag = "Goal";
// Raised on GameSignals.Message at every match end; lesson data and samples use the same text.
inline constexpr std::string_view MatchFinishedMessage = "table-game-finished";
// Shared by the puck and the paddle.
inline constexpr std::string_view MissingRigidbodyLog = "Table game: the object has no Rigidbody2D; it cannot move.";

} // namespace lh::table_game
