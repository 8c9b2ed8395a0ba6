// The creature's sounds: the free-source rule, the idle, block, impact and hit sounds.
#include <cmath>
#include <memory>
#include <vector>

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"

namespace lh::creatures {

// Chooses an audio source and plays one-shot sounds on it. FreeSource tries sources A, B and C in
// that order, up to the given count, and returns the first silent one; if all of those are busy it
// returns the last that exists, so a new sound overlaps instead of being dropped. Null means none
// of them exists. The sound commands differ in clip list, volume and count: a count of 2 keeps
// source C out of reach.
engine::AudioSource* CreatureAiEvents::FreeSource(int count) const {
    if (!system) return nullptr;
    engine::AudioSource* sources[3] = {system->audioSourceA.get(), system->audioSourceB.get(),
                                       system->audioSourceC.get()};
    engine::AudioSource* last = nullptr;
    for (int i = 0; i < count && i < 3; ++i) {
        if (!sources[i]) continue;
        if (!sources[i]->isPlaying()) return sources[i];
        last = sources[i];
    }
    return last;
}

void CreatureAiEvents::PlayRandomSound(const std::vector<std::shared_ptr<engine::AudioClip>>& clips, float volume,
                                       int count) {
    // Guards the draw below, which would otherwise index into an empty list.
    if (clips.empty()) return;
    engine::AudioSource* source = FreeSource(count);
    if (!source) return;
    // The volume belongs to the source, so on a busy one it also changes the sound already
    // playing. It stays changed even if the drawn clip turns out to be empty.
    source->setVolume(volume);
    const auto& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(clips.size())))];
    if (clip) source->PlayOneShot(clip);
}

// Sets the volume to 1, because the source may still carry the level of an earlier sound.
void CreatureAiEvents::PlaySoundClip(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    engine::AudioSource* source = FreeSource(2);
    if (!source) return;
    source->setVolume(1.f);
    source->PlayOneShot(clip);
}

void CreatureAiEvents::PlayBlockSound() {
    if (system) PlayRandomSound(system->blockSounds, system->blockSoundVolume, 3);
}

void CreatureAiEvents::PlayImpactSound() {
    if (system) PlayRandomSound(system->impactSounds, system->impactSoundVolume, 3);
}

void CreatureAiEvents::PlayMeleeHitSound() {
    if (system) PlayRandomSound(system->meleeHitSounds, system->meleeHitSoundVolume, 3);
}

void CreatureAiEvents::PlayCriticalHitSound() {
    if (system) PlayRandomSound(system->criticalHitSounds, system->criticalHitSoundVolume, 3);
}

// Differs from PlayRandomSound in that an empty clip ends the call before a source's volume is
// touched, and a played clip sets the next interval.
void CreatureAiEvents::PlayIdleSound() {
    if (!system || system->idleSounds.empty()) return;
    CreatureAiSystem& s = *system;
    // The clip is drawn before the source is chosen.
    const auto& clip =
        s.idleSounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(s.idleSounds.size())))];
    if (!clip) return;
    engine::AudioSource* source = FreeSource(2);
    if (!source) return;
    source->setVolume(s.idleSoundVolume);
    source->PlayOneShot(clip);
    // The clip's whole seconds are added to the drawn pause: a draw of 5 with a 2.7 second clip
    // gives 7. If nothing was played, the old interval stays.
    s.idleSoundInterval = engine::Random::Range(s.idleSoundMinSeconds, s.idleSoundMaxSeconds) +
                          static_cast<int32_t>(std::floor(clip->length()));
}

} // namespace lh::creatures
