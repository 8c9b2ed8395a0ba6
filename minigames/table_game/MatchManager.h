// Runs a table game match: checks its scene references, spawns both paddles and the puck, counts
// goals, serves again after a pause, ends the match and tells the other pieces through its events.
// At every match end it raises the finished text on GameSignals.Message, the game's whole report.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "minigames/table_game/MatchTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"

namespace lh::table_game {

class AiPaddle;
class IdCatalog;
class MatchGoal;
class Puck;
class TouchPaddle;

class MatchManager : public engine::MonoBehaviour {
public:
    engine::Ref<IdCatalog> catalogue;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::GameObject> startPanel;
    engine::Ref<engine::GameObject> endPanel;
    engine::Ref<engine::Transform> servePoint1, servePoint2, centreServePoint;
    engine::Ref<engine::Transform> spawnPoint1, spawnPoint2;
    std::shared_ptr<engine::Prefab> puckPrefab;
    engine::Ref<engine::Component> zone1, zone2;
    float serveDelay = 1.f;
    float endPanelDelay = 1.5f;
    std::vector<engine::Ref<MatchGoal>> goals;
    MatchConfig config;
    std::shared_ptr<engine::AudioClip> side1GoalSound, side2GoalSound, serveSound, winSound, loseSound;

    // In declaration order.
    engine::Event<PlayerSide> GoalScored; // the side that scored
    engine::Event<MatchManager*> PuckServed;
    engine::Event<> MatchRestarted;
    engine::Event<> PlayersSpawned;
    engine::Event<PlayerSide> MatchOver; // the winner

    // The current puck: none between a goal and the next serve.
    lh::table_game::Puck* puck() const { return puck_.get(); }
    void setPuck(lh::table_game::Puck* value);
    // Side 1 first.
    const std::array<engine::Ref<TouchPaddle>, 2>& players() const { return players_; }
    void setPlayers(std::array<engine::Ref<TouchPaddle>, 2> value) { players_ = std::move(value); }
    TouchPaddle* paddle1() const { return paddle1_.get(); }
    TouchPaddle* paddle2() const { return paddle2_.get(); }
    const std::vector<engine::Ref<AiPaddle>>& aiControllers() const { return aiControllers_; }
    const std::vector<engine::Ref<engine::Button>>& buttons() const { return buttons_; }
    bool validated() const { return validated_; }

    int32_t GetScore(PlayerSide side) const;

    void OnEnable() override;
    void OnDisable() override;

    // The scene's buttons.
    void StartMatch();
    void Rematch();
    void SetMode(AiLevel level);

    void OnGoal(PlayerSide goalId);
    bool ValidateReferences();
    void SpawnPlayers();
    void AttachAi(TouchPaddle& paddle, AiLevel level);
    void CheckScore(int32_t newScore, PlayerSide winner, const std::shared_ptr<engine::AudioClip>& sound,
                    PlayerSide goalId);
    void EndMatch(PlayerSide winner);
    void ResetPositions();
    void SpawnPuck(PlayerSide side);
    engine::Coroutine ServeAfterPause(PlayerSide side);
    engine::Coroutine ShowEndPanelLater();

private:
    void PlayOnSource(const std::shared_ptr<engine::AudioClip>& clip);
    void StopServePause();
    TouchPaddle* SpawnPaddle(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform& at, PlayerSide side,
                             engine::Component* zone, bool human, AiLevel level);

    int32_t score1_ = 0, score2_ = 0;
    engine::Ref<TouchPaddle> paddle1_, paddle2_;
    std::vector<engine::Ref<AiPaddle>> aiControllers_;
    std::vector<engine::Ref<engine::Button>> buttons_;
    engine::Ref<lh::table_game::Puck> puck_;
    std::array<engine::Ref<TouchPaddle>, 2> players_;
    bool validated_ = false;
    engine::CoroutineHandle servePause_;
};

} // namespace lh::table_game
