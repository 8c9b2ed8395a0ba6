// A held-button weapon with a short reach: an aim ray every fireInterval of readiness, and the hit
// it found resolved hitDelay later, so that the swing can play first. Creatures with a listed tag
// take damage and bleed; ground and wall surfaces take the impact effect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creature_ai/demo/DemoSounds.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/RaycastHit.h"

namespace engine {
class AudioSource;
class Prefab;
struct Ray;
} // namespace engine

namespace lh::creatures {

class HitscanWeapon : public engine::MonoBehaviour {
public:
    static constexpr int32_t DeathForce = 200;

    std::shared_ptr<engine::Prefab> bloodEffectPrefab;
    bool spawnBloodEffect = false;
    bool spawnImpactEffect = false;
    std::shared_ptr<engine::Prefab> impactEffectPrefab;
    float weaponRange = 4.f;
    float hitDelay = 0.7f; // from the aim ray to the resolved hit
    int32_t currentDamage = 0;
    int32_t minDamage = 5;
    int32_t maxDamage = 10; // exclusive
    float fireInterval = 1.f;
    bool playFleshSounds = true;
    bool playImpactSounds = true;
    bool hitPending = false;
    engine::RaycastHit pendingHit;
    float delayTimer = 0.f;
    float fireTimer = 0.f; // seconds of readiness
    engine::Ref<engine::AudioSource> audioSource;
    bool noAudioSource = false;
    float soundTimer = 0.f;
    bool playFireSounds = false;
    DemoClips fireSounds;
    std::vector<bool> fireSoundFlags; // kept for the assets; nothing reads them
    DemoClips fleshHitSounds;
    std::vector<bool> fleshHitSoundFlags;
    DemoClips impactSounds;
    std::vector<bool> impactSoundFlags;
    std::vector<std::string> creatureTags;

    void Start() override;
    // The aim step, then the resolve step.
    void Update() override;
    void Fire();

protected:
    virtual bool CastAimRay(engine::RaycastHit& hit);
    virtual int32_t HitDeathForce() const { return DeathForce; }

private:
    void Resolve();
};

} // namespace lh::creatures
