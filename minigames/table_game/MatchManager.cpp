/*
 * Runs a match as a loop of goals and timed serves. Enabling the object checks the references and
 * subscribes to the goals; starting a match clears the previous one, spawns the paddles and begins
 * a serve pause. From there a goal raises a score, which leads either to another pause or to the
 * end of the match. The pause is a coroutine whose handle is kept, so a start or rematch can stop
 * it before replacing the puck. StartMatch, Rematch and SetMode do nothing unless the last
 * validation passed.
 */
#include "minigames/table_game/MatchManager.h"

#include <string>

#include "core/GameSignals.h"
#include "minigames/table_game/AiPaddle.h"
#include "minigames/table_game/IdCatalog.h"
#include "minigames/table_game/MatchGoal.h"
#include "minigames/table_game/Puck.h"
#include "minigames/table_game/TableGameConstants.h"
#include "minigames/table_game/TouchPaddle.h"
#include "platform/log/Debug.h"

namespace lh::table_game {

using namespace engine;

void MatchManager::setPuck(lh::table_game::Puck* value) { puck_ = Ref<lh::table_game::Puck>(value); }

int32_t MatchManager::GetScore(PlayerSide side) const {
    if (side == PlayerSide::Side1) return score1_;
    if (side == PlayerSide::Side2) return score2_;
    return 0;
}

// Stops at the first missing reference, so one call logs at most one error. The puck prefab, audio
// source, panels and goals are not part of the check: SpawnPuck tests the prefab itself, and the
// others are tested for null where they are used.
bool MatchManager::ValidateReferences() {
    const struct {
        bool set;
        const char* log;
    } checks[] = {
        {static_cast<bool>(servePoint1), "MatchManager: the serve point of side 1 is not set."},
        {static_cast<bool>(servePoint2), "MatchManager: the serve point of side 2 is not set."},
        {static_cast<bool>(centreServePoint), "MatchManager: the centre serve point is not set."},
        {static_cast<bool>(spawnPoint1), "MatchManager: the spawn point of side 1 is not set."},
        {static_cast<bool>(spawnPoint2), "MatchManager: the spawn point of side 2 is not set."},
        {static_cast<bool>(zone2), "MatchManager: the zone of side 2 is not set."},
        {static_cast<bool>(zone1), "MatchManager: the zone of side 1 is not set."},
        {config.side1PaddlePrefab != nullptr, "MatchManager: the side 1 paddle prefab is not set."},
        {config.side2PaddlePrefab != nullptr, "MatchManager: the side 2 paddle prefab is not set."},
        {static_cast<bool>(catalogue), "MatchManager: the AI catalogue is not set."},
    };
    for (const auto& c : checks)
        if (!c.set) {
            Debug::LogError(c.log);
            return false;
        }
    return true;
}

void MatchManager::OnEnable() {
    validated_ = ValidateReferences();
    if (!validated_) return;
    // The list is read here and in OnDisable, so a goal put into it later is not heard until the
    // next enable.
    for (const Ref<MatchGoal>& g : goals)
        if (MatchGoal* goal = g.get()) goal->Scored.Add(Action<PlayerSide>(this, &MatchManager::OnGoal));
}

void MatchManager::OnDisable() {
    for (const Ref<MatchGoal>& g : goals)
        if (MatchGoal* goal = g.get()) goal->Scored.Remove(Action<PlayerSide>(this, &MatchManager::OnGoal));
}

// A pause left running would serve a second puck the manager no longer tracks.
void MatchManager::StopServePause() {
    if (!servePause_.IsRunning()) return;
    StopCoroutine(servePause_);
    // The stopped coroutine never reaches its own loop that unlocks the buttons, so they are
    // unlocked here; otherwise they would stay disabled.
    for (const Ref<Button>& b : buttons_)
        if (Button* button = b.get()) button->setInteractable(true);
}

void MatchManager::StartMatch() {
    if (!validated_) return;
    StopServePause();
    for (const Ref<TouchPaddle>& p : players_)
        if (TouchPaddle* paddle = p.get()) Object::Destroy(paddle->gameObject());
    if (lh::table_game::Puck* puck = puck_.get()) Object::Destroy(puck->gameObject());
    puck_ = {};
    // Zeroed before SpawnPlayers, because that raises PlayersSpawned and a listener calling
    // GetScore should read 0.
    score1_ = score2_ = 0;
    SpawnPlayers();
    if (GameObject* panel = startPanel.get()) panel->SetActive(false);
}

// Returns null when the prefab gives no object or the object has no TouchPaddle. The caller stores
// that as an empty reference, and later uses of the paddle test for it.
TouchPaddle* MatchManager::SpawnPaddle(const std::shared_ptr<Prefab>& prefab, Transform& at, PlayerSide side,
                                       Component* zone, bool human, AiLevel level) {
    GameObject* go = Instantiate(prefab, at.position(), Quaternion::identity(), transform());
    TouchPaddle* paddle = go ? go->GetComponent<TouchPaddle>() : nullptr;
    if (!paddle) {
        Debug::LogError("MatchManager: the paddle prefab carries no TouchPaddle.");
        return nullptr;
    }
    paddle->side = side;
    paddle->zone = Ref<Component>(zone);
    paddle->matchManager = Ref<MatchManager>(this);
    // Has to follow the zone assignment, since the movement rectangle is worked out from the
    // zone's bounds.
    paddle->ComputeBounds();
    if (!human) AttachAi(*paddle, level);
    return paddle;
}

void MatchManager::SpawnPlayers() {
    players_ = {};
    buttons_.clear();
    // Collected again for each started match and before the pause begins, because ServeAfterPause
    // locks and unlocks exactly the buttons in this list. Rematch reuses the list as it is.
    for (Button* b : FindObjectsOfType<Button>()) buttons_.emplace_back(b);
    paddle1_ = Ref<TouchPaddle>(SpawnPaddle(config.side1PaddlePrefab, *spawnPoint1, PlayerSide::Side1, zone1.get(),
                                            config.side1IsHuman, config.side1AiLevel));
    players_[0] = paddle1_;
    paddle2_ = Ref<TouchPaddle>(SpawnPaddle(config.side2PaddlePrefab, *spawnPoint2, PlayerSide::Side2, zone2.get(),
                                            config.side2IsHuman, config.side2AiLevel));
    players_[1] = paddle2_;
    // None selects the centre serve point, so the first puck favours neither side.
    servePause_ = StartCoroutine(ServeAfterPause(PlayerSide::None));
    PlayersSpawned.Raise();
}

// Turns a spawned paddle into a computer side. The aiControlled flag makes the paddle's Update
// skip reading input, which leaves its target to the AI. Initialize comes last, when the manager
// and the settings are already in place; the settings are null if there is no catalogue.
void MatchManager::AttachAi(TouchPaddle& paddle, AiLevel level) {
    AiPaddle* ai = paddle.gameObject()->AddComponent<AiPaddle>();
    paddle.aiControlled = true;
    ai->setManaged(true);
    ai->matchManager = Ref<MatchManager>(this);
    IdCatalog* cat = catalogue.get();
    ai->settings = cat ? cat->Get(level) : nullptr;
    aiControllers_.emplace_back(ai);
    ai->Initialize();
}

void MatchManager::SetMode(AiLevel level) {
    if (!validated_) return;
    IdCatalog* cat = catalogue.get();
    std::shared_ptr<AiSettings> settings = cat ? cat->Get(level) : nullptr;
    // A level without settings changes nothing: the configured levels and the running AIs stay as
    // they were.
    if (!settings) return;
    config.side1AiLevel = level;
    config.side2AiLevel = level;
    // The configured levels count for paddles spawned later, while this loop switches the AIs
    // already playing, so no restart is needed.
    for (const Ref<AiPaddle>& a : aiControllers_)
        if (AiPaddle* ai = a.get()) ai->settings = settings;
}

// The argument names the goal that was hit, not the scorer: Side1 here adds a point to score2_,
// and Side2 adds one to score1_.
void MatchManager::OnGoal(PlayerSide goalId) {
    if (goalId == PlayerSide::Side1) {
        ++score2_;
        CheckScore(score2_, PlayerSide::Side2, side2GoalSound, goalId);
    } else if (goalId == PlayerSide::Side2) {
        ++score1_;
        CheckScore(score1_, PlayerSide::Side1, side1GoalSound, goalId);
    }
    // Raised after the count and CheckScore, so listeners read the new score. On the winning goal
    // MatchOver has therefore already gone out, and the message panel relies on that order.
    GoalScored.Raise(goalId == PlayerSide::Side2 ? PlayerSide::Side1 : PlayerSide::Side2);
}

void MatchManager::CheckScore(int32_t newScore, PlayerSide winner, const std::shared_ptr<AudioClip>& sound,
                              PlayerSide goalId) {
    // With a target of 5, a score of 4 starts another pause and 5 ends the match. The pause gets
    // the side of the goal, so the side that conceded has the next puck at its own serve point.
    if (newScore != config.targetScore) servePause_ = StartCoroutine(ServeAfterPause(goalId));
    else EndMatch(winner);
    PlayOnSource(sound);
}

void MatchManager::PlayOnSource(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* source = audioSource.get()) source->PlayOneShot(clip);
}

// No serve pause starts here, so play stays stopped until StartMatch or Rematch. The sounds take
// the view of side 1: its win plays winSound, a win of side 2 plays loseSound, also when both
// sides are human.
void MatchManager::EndMatch(PlayerSide winner) {
    StartCoroutine(ShowEndPanelLater());
    MatchOver.Raise(winner);
    if (winner == PlayerSide::Side1) PlayOnSource(winSound);
    else if (winner == PlayerSide::Side2) PlayOnSource(loseSound);
    GameSignals::Message->Raise(std::string(MatchFinishedMessage));
}

Coroutine MatchManager::ShowEndPanelLater() {
    co_await WaitForSeconds(endPanelDelay);
    if (GameObject* panel = endPanel.get()) panel->SetActive(true);
}

// Keeps the buttons locked for the whole wait, then puts the paddles back before the new puck is
// in play.
Coroutine MatchManager::ServeAfterPause(PlayerSide side) {
    for (const Ref<Button>& b : buttons_)
        if (Button* button = b.get()) button->setInteractable(false);
    co_await WaitForSeconds(serveDelay);
    ResetPositions();
    SpawnPuck(side);
    for (const Ref<Button>& b : buttons_)
        if (Button* button = b.get()) button->setInteractable(true);
    PlayOnSource(serveSound);
    // Raised after SpawnPuck, so puck() already gives the new puck. It is raised even when no puck
    // could be made, so a listener has to allow for null.
    PuckServed.Raise(this);
}

// A side value other than Side1 or Side2 falls through to the centre point. A puck already in play
// is not removed here; StartMatch and Rematch destroy theirs beforehand.
void MatchManager::SpawnPuck(PlayerSide side) {
    Transform* point = side == PlayerSide::Side1   ? servePoint1.get()
                       : side == PlayerSide::Side2 ? servePoint2.get()
                                                   : centreServePoint.get();
    if (!point || !puckPrefab) {
        Debug::LogError("MatchManager: no serve point or puck prefab; no puck is served.");
        return;
    }
    GameObject* go = Instantiate(puckPrefab, point->position(), Quaternion::identity(), transform());
    puck_ = Ref<lh::table_game::Puck>(go ? go->GetComponent<lh::table_game::Puck>() : nullptr);
}

// Works on paddle1_ and paddle2_, not on players_, so paddles handed in through setPlayers are not
// moved, although StartMatch would destroy them.
void MatchManager::ResetPositions() {
    if (TouchPaddle* p = paddle1_.get(); p && spawnPoint1) p->transform()->setPosition(spawnPoint1->position());
    if (TouchPaddle* p = paddle2_.get(); p && spawnPoint2) p->transform()->setPosition(spawnPoint2->position());
}

// Keeps the paddles and their AIs, unlike StartMatch, and serves from the centre at once without a
// pause. PuckServed is not raised on this path; listeners get MatchRestarted instead.
void MatchManager::Rematch() {
    if (!validated_) return;
    StopServePause();
    if (GameObject* panel = endPanel.get()) panel->SetActive(false);
    score1_ = score2_ = 0;
    if (lh::table_game::Puck* puck = puck_.get()) Object::Destroy(puck->gameObject());
    puck_ = {};
    ResetPositions();
    SpawnPuck(PlayerSide::None);
    MatchRestarted.Raise();
}

} // namespace lh::table_game
