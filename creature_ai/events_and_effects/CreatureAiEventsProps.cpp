// The commands for idles, emotes, props, weapons and spawned effects.
#include <memory>
#include <string_view>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/TimedDespawn.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

// Carries out commands that change what a creature shows: its idle, emotes, props, held weapon and
// spawned effects. The named commands are thin fronts for shared helpers: emotes go through
// SetEmote, props by id through SetPropsActive, weapons through SetWeapon, and effects through
// SpawnPooledEffect, which takes instances from the pool. State lives on the creature system, and
// a command does nothing when that is missing. Fixing an idle index also raises
// fixedIdleAnimation, which stays up until ResumeRandomIdle lowers it.
void CreatureAiEvents::SetIdleIndex(int32_t index) {
    if (!system) return;
    system->fixedIdleAnimation = true;
    if (system->animator) system->animator->SetInteger(CreatureTexts::IdleIndexParam, index);
}

// Lowers the flag alone; the animator keeps the last idle index until something else writes it.
void CreatureAiEvents::ResumeRandomIdle() {
    if (system) system->fixedIdleAnimation = false;
}

// The trigger form ignores the loop argument, while the loop form sets a bool that stays as
// written until a later call changes it. Starting and stopping a loop therefore need the same id.
void CreatureAiEvents::SetEmote(int32_t id, bool trigger, bool loop) {
    CreatureAiSystem* s = system.get();
    if (!s) return;
    for (const EmoteRow& row : s->emoteRows) {
        // An id with no row, or a creature whose combatState is not 0, leaves both the animator
        // and isMoving untouched.
        if (row.id != id || s->combatState != 0) continue;
        if (engine::Animator* animator = s->animator.get()) {
            animator->SetInteger(CreatureTexts::EmoteIndexParam, id);
            if (trigger) animator->SetTrigger(CreatureTexts::EmoteParam);
            else animator->SetBool(CreatureTexts::EmoteLoopParam, loop);
        }
        // Movement is flagged off even when there is no animator to play the emote.
        s->isMoving = false;
    }
}

void CreatureAiEvents::PlayEmote(int32_t id) { SetEmote(id, true, false); }
void CreatureAiEvents::StartEmoteLoop(int32_t id) { SetEmote(id, false, true); }
void CreatureAiEvents::StopEmoteLoop(int32_t id) { SetEmote(id, false, false); }

// Rows may share an id, so one call can switch several objects together; rows without an object
// are skipped.
void CreatureAiEvents::SetPropsActive(int32_t id, bool active) {
    if (!system) return;
    for (const PropObjectRow& row : system->propObjects)
        if (row.id == id && row.object) row.object->SetActive(active);
}

void CreatureAiEvents::ShowPropObjects(int32_t id) { SetPropsActive(id, true); }
void CreatureAiEvents::HidePropObjects(int32_t id) { SetPropsActive(id, false); }

// Ignores ids, so it also hides props that were shown by separate calls.
void CreatureAiEvents::HideAllPropObjects() {
    if (!system) return;
    for (const PropObjectRow& row : system->propObjects)
        if (row.object) row.object->SetActive(false);
}

// Plays the matching sound and switches the weapon object. The two are independent: a missing
// sound still lets the object change, and a missing object still lets the sound play.
void CreatureAiEvents::SetWeapon(std::string_view slotName, bool draw) {
    CreatureAiSystem* s = system.get();
    if (!s || (s->switchAttackTypeByDistance != 0 && s->switchAttackTypeByDistance != 1)) return;
    const bool melee = slotName == MeleeWeaponSlotName;
    // A name that matches neither slot exactly ends here, before a sound or an object is touched.
    if (!melee && slotName != RangedWeaponSlotName) return;
    const std::shared_ptr<engine::AudioClip>& sound =
        melee ? (draw ? s->meleeDrawSound : s->meleeHolsterSound) : (draw ? s->rangedDrawSound : s->rangedHolsterSound);
    if (sound) {
        const float volume = melee ? (draw ? s->meleeDrawVolume : s->meleeHolsterVolume)
                                   : (draw ? s->rangedDrawVolume : s->rangedHolsterVolume);
        // FreeSource(2) may pick either of these two sources, so both get the volume before the
        // choice is made. A sound still playing on one of them changes volume too.
        for (engine::AudioSource* source : {s->audioSourceA.get(), s->audioSourceB.get()})
            if (source) source->setVolume(volume);
        if (engine::AudioSource* source = FreeSource(2)) source->PlayOneShot(sound);
    }
    if (engine::GameObject* weapon = melee ? s->meleeWeaponObject.get() : s->rangedWeaponObject.get())
        weapon->SetActive(draw);
}

void CreatureAiEvents::DrawWeapon(std::string_view slotName) { SetWeapon(slotName, true); }
void CreatureAiEvents::HolsterWeapon(std::string_view slotName) { SetWeapon(slotName, false); }

// Returns null when the pool gives no instance. The lifetime counts just for an instance without a
// TimedDespawn: one first spawned with 3 seconds keeps 3 when it is reused by a caller asking for
// 2.
engine::GameObject* CreatureAiEvents::SpawnPooledEffect(const std::shared_ptr<engine::Prefab>& prefab,
                                                        engine::Vector3 at, engine::Quaternion rotation,
                                                        float lifetime) {
    engine::GameObject* effect = PrefabPool::Spawn(prefab, at, rotation);
    if (!effect) return nullptr;
    if (CreatureAiSystem::sharedPoolParent)
        effect->transform()->setParent(CreatureAiSystem::sharedPoolParent->transform());
    // A reused instance keeps the lifetime it was given first.
    if (!effect->GetComponent<TimedDespawn>()) effect->AddComponent<TimedDespawn>()->lifetime = lifetime;
    return effect;
}

// The offset is added along world axes, so it does not turn with the creature.
void CreatureAiEvents::SpawnEffect(const std::shared_ptr<engine::Prefab>& prefab) {
    if (!system) return;
    SpawnPooledEffect(prefab, transform()->position() + system->hitEffectOffset, engine::Quaternion::identity(), 3.f);
}

void CreatureAiEvents::SpawnDirectedEffect(const std::shared_ptr<engine::Prefab>& prefab) {
    if (!system || !system->currentTarget) return;
    // The integer range leaves out its upper bound, so the pitch is 110 to 159 degrees.
    const float x = static_cast<float>(engine::Random::Range(110, 160));
    // Subtracting 120 to 239 degrees turns the effect roughly against the target's facing: a
    // target yaw of 90 and a draw of 180 give -90, the exact opposite.
    const float y = system->currentTarget->localEulerAngles().y - static_cast<float>(engine::Random::Range(120, 240));
    const float z = static_cast<float>(engine::Random::Range(0, 360));
    SpawnPooledEffect(prefab, transform()->position() + system->hitEffectOffset, engine::Quaternion::Euler(x, y, z),
                      2.f);
}

void CreatureAiEvents::SpawnEffectAtTarget(const std::shared_ptr<engine::Prefab>& prefab) {
    if (!system || !system->currentTarget) return;
    engine::Transform* target = system->currentTarget.get();
    // Half the target's local y scale lifts the effect above its origin: a scale of 2 raises it by
    // 1 unit. The scale stands in for height here, so a tall model at scale 1 still gets 0.5.
    SpawnPooledEffect(prefab, target->position() + engine::Vector3{0.f, target->localScale().y * 0.5f, 0.f},
                      engine::Quaternion::identity(), 2.f);
}

} // namespace lh::creatures
