/*
 * Builds the invader grid once, then on each update moves it and now and then lets a living
 * invader fire, both only while IsPlaying is set. The invaders are children of this transform, so
 * moving it carries them all. A TargetHit event adds a kill, which raises Progress and with it the
 * point read on the speed curve; the last kill raises WaveCleared. ResetWave revives the same
 * invaders and needs Start to have run, as Start saves the position and curve it restores.
 */
#include "minigames/arcade/ArcadeFormation.h"

#include "minigames/arcade/ArcadeGameEvents.h"
#include "minigames/arcade/ArcadeInvader.h"
#include "minigames/arcade/ArcadeLayout.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh::arcade {

using namespace engine;

namespace {

bool SameDirection(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

} // namespace

void ArcadeFormation::Start() {
    Build();
    startPosition = transform()->position();
    // A copy of the untouched keys, since AddSpeed later changes speedCurve itself.
    startingCurve.setKeys(speedCurve.keys());
    nextFireTime = Random::Range(minimumFireInterval, maximumFireInterval);
    ArcadeGameEvents::TargetHit.Add(Action<ArcadeInvader*>(this, &ArcadeFormation::OnTargetHit));
}

void ArcadeFormation::Update() {
    March();
    FireRandom();
}

void ArcadeFormation::Build() {
    if (!invaderPrefab) {
        Debug::LogError("ArcadeFormation: the invader prefab is not set on " + gameObject()->name());
        return;
    }
    // Centres the columns on x = 0: 11 columns 0.8 apart run from -4 to 4. Rows are added upwards,
    // so row 0 is the lowest.
    const Vector3 origin(-((columns - 1.f) * spacing) / 2.f,
                         transform()->localPosition().y - ((rows - 1.f) * spacing) / 2.f, transform()->position().z);
    for (int r = 0; static_cast<float>(r) < rows; ++r) {
        for (int c = 0; static_cast<float>(c) < columns; ++c) {
            const Vector3 at = origin + Vector3(static_cast<float>(c) * spacing, 0.f, 0.f) +
                               Vector3::up() * (static_cast<float>(r) * spacing);
            GameObject* go = Instantiate(invaderPrefab, at, Quaternion::identity(), transform());
            auto* invader = go ? go->GetComponent<ArcadeInvader>() : nullptr;
            if (!invader) {
                Debug::LogError("ArcadeFormation: the invader prefab has no invader on " + gameObject()->name());
                return;
            }
            if (static_cast<size_t>(r) < rowSprites.size()) invader->SetSprite(rowSprites[static_cast<size_t>(r)]);
            else Debug::LogError("ArcadeFormation: no row sprite for row " + std::to_string(r));
            invaders.emplace_back(invader);
        }
    }
}

void ArcadeFormation::OnTargetHit(ArcadeInvader*) {
    killed_ += 1;
    if (static_cast<float>(killed_) >= columns * rows) ArcadeGameEvents::RaiseWaveCleared();
}

void ArcadeFormation::March() {
    if (!ArcadeGameEvents::IsPlaying) return;
    if (!playingField) {
        Debug::LogError("ArcadeFormation: the playing field is not set on " + gameObject()->name());
        return;
    }
    const float e = ArcadeLayout::HalfWidth(*playingField, transform()->localScale().x);
    for (const auto& invader : invaders) {
        // Destroyed invaders do not count, so the grid travels further once its outer columns are
        // gone.
        if (!invader || !invader->IsAlive()) continue;
        const float x = invader->transform()->position().x;
        if (SameDirection(direction, Vector3::right())) {
            // With e = 8 and a margin of 0.9 the grid turns at x = 7.1. StepDown flips the
            // direction at once, so the other invaders at this edge fail the test for the rest of
            // the pass and on the next frame, and the grid drops only once.
            if (x >= e - edgeMargin) StepDown();
        } else if (SameDirection(direction, Vector3::left()) && x <= -e + edgeMargin) {
            StepDown();
        }
    }
    // Progress is the share destroyed: 11 of 55 reads the curve at 0.2. The position and direction
    // are read after the loop, so a step down just made is kept.
    transform()->setPosition(transform()->position() + direction * speedCurve.Evaluate(Progress()) * Time::deltaTime());
}

void ArcadeFormation::StepDown() {
    Vector3 p = transform()->position();
    p.y -= StepDownDistance;
    transform()->setPosition(p);
    direction = -direction;
}

void ArcadeFormation::FireRandom() {
    if (!ArcadeGameEvents::IsPlaying) return;
    int alive = 0;
    for (const auto& invader : invaders)
        if (invader && invader->IsAlive()) ++alive;
    if (fireClock <= nextFireTime || alive == 0) {
        fireClock += Time::deltaTime();
        return;
    }
    // Each living invader rolls in list order and the first success fires. A pass may end without
    // a shot: with 10 alive the chance of that is 0.9 to the tenth, about 35 percent. The clock
    // restarts either way.
    const float chance = 1.f / static_cast<float>(alive);
    for (const auto& invader : invaders) {
        if (!invader || !invader->IsAlive()) continue;
        const float r = Random::value();
        if (r < chance) {
            invader->Fire();
            break;
        }
    }
    nextFireTime = Random::Range(minimumFireInterval, maximumFireInterval);
    fireClock = 0.f;
    fireClock += Time::deltaTime();
}

void ArcadeFormation::ResetWave(bool newGame) {
    transform()->setPosition(startPosition);
    killed_ = 0;
    for (const auto& invader : invaders)
        if (invader) invader->SetParts(true);
    if (!newGame) {
        // The curve is not restored between waves, so the gain adds up: two cleared waves make
        // 0.1.
        AddSpeed(WaveSpeedUp);
    } else {
        speedCurve.setKeys(startingCurve.keys());
    }
}

// Raises only the first two keys; later ones keep their values.
void ArcadeFormation::AddSpeed(float delta) {
    std::vector<Keyframe> keys = speedCurve.keys();
    for (size_t i = 0; i < 2 && i < keys.size(); ++i) keys[i].value += delta;
    speedCurve.setKeys(std::move(keys));
}

} // namespace lh::arcade
