// The sounds scenes and clips play through the commands: event sounds, footsteps by the movement
// mode, and the sound rows.
#include <memory>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"

namespace lh::creatures {

// Plays the sounds that scenes and clips ask for, in two ways. Event sounds and footsteps hand a
// clip list and a volume to PlayRandomSound, with two sources to choose from. The row commands
// read soundRows themselves, choose among three sources and play at full volume. Footsteps first
// pass through FootstepSpeed, which supplies a speed and the limit between walking and running.
void CreatureAiEvents::PlayEventSoundA() {
    if (system) PlayRandomSound(system->eventSoundsA, system->eventSoundVolumeA, 2);
}

void CreatureAiEvents::PlayEventSoundB() {
    if (system) PlayRandomSound(system->eventSoundsB, system->eventSoundVolumeB, 2);
}

namespace {

// The speed the footsteps compare and the run threshold of the movement mode; false for a mode
// that plays no footsteps.
bool FootstepSpeed(const CreatureAiSystem& s, float& speed, float& runAbove) {
    // This mode reads the speed from the animator. Without one the speed is 0, which keeps both
    // footstep commands silent.
    if (s.movementMode == 0) {
        speed = s.animator ? s.animator->GetFloat(CreatureTexts::SpeedParam) : 0.f;
        runAbove = 0.1f;
        return true;
    }
    // This mode measures the agent's real velocity. With a walkSpeed of 2 the limit is 2.25, so
    // 2.2 is still a walk and 2.3 a run.
    if (s.movementMode == 1) {
        speed = s.agent ? s.agent->velocity().magnitude() : 0.f;
        runAbove = s.walkSpeed + 0.25f;
        return true;
    }
    return false;
}

} // namespace

// Plays between 0.05 and the run limit, the limit included. The run command starts strictly above
// it, so one reading can satisfy at most one of the two.
void CreatureAiEvents::PlayWalkFootstep() {
    float speed = 0.f, runAbove = 0.f;
    if (!system || !FootstepSpeed(*system, speed, runAbove)) return;
    if (speed > 0.05f && speed <= runAbove) PlayRandomSound(system->footstepSounds, system->walkFootstepVolume, 2);
}

// Draws from the same clips as walking, at its own volume.
void CreatureAiEvents::PlayRunFootstep() {
    float speed = 0.f, runAbove = 0.f;
    if (!system || !FootstepSpeed(*system, speed, runAbove)) return;
    if (speed > runAbove) PlayRandomSound(system->footstepSounds, system->runFootstepVolume, 2);
}

// Rows are drawn with equal chance. A drawn row without a clip gives silence, not a second draw.
void CreatureAiEvents::PlayRandomRowSound() {
    if (!system || system->soundRows.empty()) return;
    const auto& rows = system->soundRows;
    const auto& row = rows[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(rows.size())))];
    engine::AudioSource* source = FreeSource(3);
    if (!source || !row.clip) return;
    source->setVolume(1.f);
    source->PlayOneShot(row.clip);
}

// Plays each row with the id in the same call, so their clips overlap. Once the sources are busy,
// further clips share the last one FreeSource finds.
void CreatureAiEvents::PlayRowSounds(int32_t id) {
    if (!system) return;
    for (const SoundTriggerRow& row : system->soundRows) {
        if (row.id != id || !row.clip) continue;
        engine::AudioSource* source = FreeSource(3);
        if (!source) return;
        source->setVolume(1.f);
        source->PlayOneShot(row.clip);
    }
}

} // namespace lh::creatures
