/*
 * Switches the playing flag, notifies subscribers and can empty all six events.
 */
#include "minigames/arcade/ArcadeGameEvents.h"

namespace lh::arcade {

void ArcadeGameEvents::StartGame() {
    // Set before raising, so subscribers already read the new state.
    IsPlaying = true;
    GameStarted.Raise();
}

void ArcadeGameEvents::StopGame() {
    IsPlaying = false;
    GameStopped.Raise();
}

void ArcadeGameEvents::Clear() {
    GameStarted.Clear();
    GameStopped.Clear();
    TargetHit.Clear();
    WaveCleared.Clear();
    PlayerHit.Clear();
    BonusHit.Clear();
}

} // namespace lh::arcade
