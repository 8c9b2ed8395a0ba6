/*
 * Turns match events into camera shakes. Enabling subscribes to the manager, and its report of
 * spawned paddles in turn subscribes to each paddle's puck hits. The handlers pass their own
 * amplitude and duration to Shake, which only stores the state; ShakeStep plays it in the physics
 * steps, restores the rotation at the end and eases the position whether or not a shake runs.
 */
#include "minigames/table_game/MatchCameraShake.h"

#include "minigames/table_game/MatchManager.h"
#include "minigames/table_game/TouchPaddle.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/runtime/Time.h"

namespace lh::table_game {

void MatchCameraShake::OnEnable() {
    MatchManager* manager = matchManager.get();
    if (!manager) {
        engine::Debug::LogError(NoManagerLog);
        return;
    }
    manager->PlayersSpawned.Add(engine::Action<>(this, &MatchCameraShake::OnPlayersSpawned));
    manager->GoalScored.Add(engine::Action<PlayerSide>(this, &MatchCameraShake::OnGoal));
    manager->MatchOver.Add(engine::Action<PlayerSide>(this, &MatchCameraShake::OnMatchOver));
}

void MatchCameraShake::OnDisable() {
    if (MatchManager* manager = matchManager.get()) {
        manager->GoalScored.Remove(engine::Action<PlayerSide>(this, &MatchCameraShake::OnGoal));
        manager->MatchOver.Remove(engine::Action<PlayerSide>(this, &MatchCameraShake::OnMatchOver));
        manager->PlayersSpawned.Remove(engine::Action<>(this, &MatchCameraShake::OnPlayersSpawned));
    }
    for (const engine::Ref<TouchPaddle>& p : players)
        if (TouchPaddle* paddle = p.get())
            paddle->PuckHit.Remove(engine::Action<TouchPaddle*>(this, &MatchCameraShake::OnPuckHit));
}

void MatchCameraShake::OnPlayersSpawned() {
    players.clear();
    if (MatchManager* manager = matchManager.get())
        for (const engine::Ref<TouchPaddle>& p : manager->players())
            if (p) players.push_back(p);
    if (players.empty()) {
        engine::Debug::LogError(NoPlayersLog);
        return;
    }
    for (const engine::Ref<TouchPaddle>& p : players)
        p->PuckHit.Add(engine::Action<TouchPaddle*>(this, &MatchCameraShake::OnPuckHit));
}

void MatchCameraShake::OnGoal(PlayerSide) { Shake(goalShake.amplitude, goalShake.duration); }
void MatchCameraShake::OnMatchOver(PlayerSide) { Shake(matchOverShake.amplitude, matchOverShake.duration); }
void MatchCameraShake::OnPuckHit(TouchPaddle*) { Shake(puckHitShake.amplitude, puckHitShake.duration); }

void MatchCameraShake::Shake(float amplitude, float duration) {
    // The first shake wins whatever its strength: a goal during a puck-hit shake does not replace
    // it.
    if (shaking) return;
    shaking = true;
    baseRotation = transform()->rotation();
    intensity = amplitude / 30.f;
    // Linear fade per physics step: amplitude 6 over 0.4 seconds with a 0.02 step gives intensity
    // 0.2 and decay 0.01, about 20 steps.
    decay = (amplitude / 30.f) / duration * engine::Time::fixedDeltaTime();
}

void MatchCameraShake::ShakeStep() {
    engine::Transform& t = *transform();
    if (intensity > 0.f) {
        const float r1 = engine::Random::Range(-intensity, intensity);
        const float r2 = engine::Random::Range(-intensity, intensity);
        const float r3 = engine::Random::Range(-intensity, intensity);
        const float r4 = engine::Random::Range(-intensity, intensity);
        // Each component strays from the stored rotation by at most a fifth of the intensity, so
        // 0.2 allows 0.04 either way, shrinking as the shake fades.
        t.setRotation(engine::Quaternion(baseRotation.x + r1 * 0.2f, baseRotation.y + r2 * 0.2f,
                                         baseRotation.z + r3 * 0.2f, baseRotation.w + r4 * 0.2f));
        intensity -= decay;
    } else if (shaking) {
        t.setRotation(baseRotation);
        shaking = false;
    }
    EaseStep();
}

void MatchCameraShake::EaseStep() {
    engine::Transform& t = *transform();
    const engine::Vector3 position = t.position();
    // The gap is measured from the real position but added to easedPosition. When the two agree,
    // factor 0.3 takes an x of 10 to 7, then 4.9.
    easedPosition += (engine::Vector3::zero() - position) * easeFactor;
    easedPosition.z = position.z;
    t.setPosition(easedPosition);
}

} // namespace lh::table_game
