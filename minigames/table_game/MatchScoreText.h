// One side's score label in the table game, with the shared pad before scores below 10.
#pragma once

#include "minigames/table_game/MatchTypes.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/ui/Text.h"

namespace lh::table_game {

class MatchManager;

class MatchScoreText : public engine::MonoBehaviour {
public:
    engine::Ref<MatchManager> matchManager;
    engine::Ref<engine::Text> scoreText;
    PlayerSide side = PlayerSide::None;

    void OnEnable() override;
    void OnDisable() override;

    void OnGoal(PlayerSide scorer);
    // Also on a new match's spawned paddles, so a side that has not scored shows no old score.
    void OnRestart();
};

} // namespace lh::table_game
