// Runs the arcade shooter: keeps the score, lays out each wave and decides what a cleared wave or
// a hit ship leads to. Nothing is saved or reported; the scene starts the first game with Restart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"

namespace lh::arcade {

class ArcadeBunker;
class ArcadeFormation;
class ArcadeInvader;
class ArcadePlayerShooter;
class ArcadeScreens;

class ArcadeSpawner : public engine::MonoBehaviour {
public:
    static constexpr int WinClip = 3;

    engine::Ref<ArcadePlayerShooter> ship;
    engine::Ref<ArcadeFormation> formation;
    engine::Ref<ArcadeScreens> screens;
    std::vector<engine::Ref<ArcadeBunker>> bunkers;
    int32_t score = 0;
    int32_t pointsPerHit = 10;
    int32_t bonusPoints = 300;

    void Start() override;
    void OnDestroy() override;

    void Restart();
    void StartWave(bool newGame);
    void AddScore(int32_t n);
    void OnTargetHit(ArcadeInvader* invader);
    void OnBonusHit();
    void OnPlayerHit();
    void OnWaveCleared();
    // Destroys the projectile components of the loaded scenes (their objects stay).
    void ClearProjectiles();

private:
    engine::Coroutine NewWave(bool newGame);
    void StartNextWave() { StartWave(false); }
    void ShowScore();
    bool ReferencesSet(const char* operation) const;
};

} // namespace lh::arcade
