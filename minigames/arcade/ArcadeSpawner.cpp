/*
 * Turns the game events into score and waves. Start subscribes the handlers: hits add points,
 * while a lost or cleared wave stops the game and hands the screens a callback that leads back to
 * StartWave. NewWave then lays out the bunkers, the formation and the ship before it starts play.
 * The score lives here and carries over from a cleared wave to the next; Restart sets it to zero.
 */
#include "minigames/arcade/ArcadeSpawner.h"

#include <string>

#include "core/SfxPlayer.h"
#include "minigames/arcade/ArcadeBunker.h"
#include "minigames/arcade/ArcadeFormation.h"
#include "minigames/arcade/ArcadeGameEvents.h"
#include "minigames/arcade/ArcadePlayerShooter.h"
#include "minigames/arcade/ArcadeProjectile.h"
#include "minigames/arcade/ArcadeScreens.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh::arcade {

using namespace engine;

void ArcadeSpawner::Start() {
    ArcadeGameEvents::WaveCleared.Add(Action<>(this, &ArcadeSpawner::OnWaveCleared));
    ArcadeGameEvents::PlayerHit.Add(Action<>(this, &ArcadeSpawner::OnPlayerHit));
    ArcadeGameEvents::TargetHit.Add(Action<ArcadeInvader*>(this, &ArcadeSpawner::OnTargetHit));
    ArcadeGameEvents::BonusHit.Add(Action<>(this, &ArcadeSpawner::OnBonusHit));
}

void ArcadeSpawner::OnDestroy() {
    ArcadeGameEvents::Clear();
    // Not left on for the next visit: its ship and formation would play before any wave is laid out.
    ArcadeGameEvents::IsPlaying = false;
}

// Names the first missing reference in the order ship, formation, screens; the operation text
// completes the logged sentence. Callers return on false, so a wave is neither started nor ended
// with a part missing.
bool ArcadeSpawner::ReferencesSet(const char* operation) const {
    const char* missing = !ship ? "ship" : !formation ? "formation" : !screens ? "screens" : nullptr;
    if (!missing) return true;
    Debug::LogError(std::string("ArcadeSpawner: the ") + missing + " is not set on " + gameObject()->name() + "; " +
                    operation + " does nothing");
    return false;
}

void ArcadeSpawner::Restart() {
    // Cleared before the wave starts, because NewWave writes the score to the label.
    score = 0;
    StartWave(true);
}

void ArcadeSpawner::StartWave(bool newGame) {
    if (!ReferencesSet("a new wave")) return;
    StartCoroutine(NewWave(newGame));
}

Coroutine ArcadeSpawner::NewWave(bool newGame) {
    for (const auto& bunker : bunkers)
        if (bunker) bunker->Restore();
    if (formation) formation->ResetWave(newGame);
    if (ship) ship->ResetShip();
    ShowScore();
    // Play starts 0.2 seconds after the layout, so the ship does not move or fire before the wave
    // is in place.
    co_await WaitForSeconds(0.2f);
    ArcadeGameEvents::StartGame();
}

void ArcadeSpawner::ShowScore() {
    if (screens && screens->scoreText) screens->scoreText->setText(std::to_string(score));
}

void ArcadeSpawner::AddScore(int32_t n) {
    score += n;
    ShowScore();
}

// With the default values, three invaders and one bonus add 3 * 10 + 300 = 330 points.
void ArcadeSpawner::OnTargetHit(ArcadeInvader*) { AddScore(pointsPerHit); }
void ArcadeSpawner::OnBonusHit() { AddScore(bonusPoints); }

void ArcadeSpawner::OnPlayerHit() {
    if (!ReferencesSet("the lost wave")) return;
    ArcadeGameEvents::StopGame();
    // The callback is Restart, so a lost wave leads to a new game with the score at zero.
    screens->ShowLose(Action<>(this, &ArcadeSpawner::Restart));
}

void ArcadeSpawner::OnWaveCleared() {
    if (!ReferencesSet("the cleared wave")) return;
    ArcadeGameEvents::StopGame();
    // StartNextWave passes false for newGame and leaves the score alone.
    screens->ShowWin(Action<>(this, &ArcadeSpawner::StartNextWave));
    if (SfxPlayer* sfx = SfxPlayer::Instance.get()) sfx->PlayOneShot(sfx->Clips[WinClip - 1]);
    else Debug::LogError("ArcadeSpawner: no sound player for the win sound");
}

void ArcadeSpawner::ClearProjectiles() {
    for (ArcadeProjectile* projectile : FindObjectsOfType<ArcadeProjectile>()) Object::Destroy(projectile);
}

} // namespace lh::arcade
