// Where the arcade shooter's pieces meet: six notifications and the flag that says a wave is being
// played. Static for the whole run; a scene load keeps them, a runtime reset empties them.
#pragma once

#include "platform/events/Event.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh::arcade {

class ArcadeInvader;

class ArcadeGameEvents {
public:
    static inline engine::Event<> GameStarted;
    static inline engine::Event<> GameStopped;
    static inline engine::Event<ArcadeInvader*> TargetHit;
    static inline engine::Event<> WaveCleared;
    static inline engine::Event<> PlayerHit;
    static inline engine::Event<> BonusHit;
    static inline bool IsPlaying = false;

    static void StartGame();
    static void StopGame();
    static void RaiseTargetHit(ArcadeInvader* invader) { TargetHit.Raise(invader); }
    static void RaiseWaveCleared() { WaveCleared.Raise(); }
    static void RaisePlayerHit() { PlayerHit.Raise(); }
    static void RaiseBonusHit() { BonusHit.Raise(); }
    // Drops every subscriber; the flag keeps its value.
    static void Clear();

private:
    static inline engine::ResetWithRuntime reset_{[] {
        Clear();
        IsPlaying = false;
    }};
};

} // namespace lh::arcade
