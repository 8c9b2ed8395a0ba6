// The arcade shooter's invader grid: built once, marched sideways and down at a speed that grows
// with the share destroyed, one random shot now and then, and the cleared wave reported.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/ui/Sprite.h"

namespace lh::arcade {

class ArcadeInvader;

class ArcadeFormation : public engine::MonoBehaviour {
public:
    static constexpr float StepDownDistance = 0.4f;
    static constexpr float WaveSpeedUp = 0.05f;

    float spacing = 0.8f;
    float edgeMargin = 0.9f;
    float minimumFireInterval = 0.f, maximumFireInterval = 0.f;
    float rows = 0.f, columns = 0.f;   // whole numbers in use
    engine::AnimationCurve speedCurve; // at least two keys
    std::shared_ptr<engine::Prefab> invaderPrefab;
    engine::Ref<engine::Transform> playingField;
    std::vector<std::shared_ptr<engine::Sprite>> rowSprites; // row 0 first
    std::vector<engine::Ref<ArcadeInvader>> invaders;
    engine::AnimationCurve startingCurve;
    engine::Vector3 direction = engine::Vector3::right();
    engine::Vector3 startPosition;
    float nextFireTime = 0.f, fireClock = 0.f;

    int32_t Killed() const { return killed_; }
    void setKilled(int32_t value) { killed_ = value; }
    float Total() const { return columns * rows; }
    float Progress() const { return static_cast<float>(killed_) / (columns * rows); }

    void Start() override;
    void Update() override;

    void Build();
    void March();
    void StepDown();
    void FireRandom();
    void ResetWave(bool newGame);
    void AddSpeed(float delta);
    void OnTargetHit(ArcadeInvader* invader);

private:
    int32_t killed_ = 0;
};

} // namespace lh::arcade
