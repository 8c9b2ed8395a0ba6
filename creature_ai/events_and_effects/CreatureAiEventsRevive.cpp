// The creature commands around death and recruitment: the revive, the weapon drop, the death sound
// and following a leader.
#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"

namespace lh::creatures {

// Handles recruitment, death and revival of a creature by writing to its system and switching its
// components. Following a leader is just a change of system fields, and the death sound goes
// through the shared random-sound helper. DropWeapons swaps the held weapon for a spawned copy,
// and ResetAi brings the creature back where it stands. The revive depends on its order:
// components and state first, then the default state and the reset event, then the animator, which
// is rebound before its parameters are written.
void CreatureAiEvents::SetFollowTarget(engine::Transform* leader) {
    if (!system) return;
    system->followTarget = leader;
    system->moveRun = 1;
    system->avoidObstacles = 0;
}

void CreatureAiEvents::PlayDeathSound() {
    if (system) PlayRandomSound(system->deathSounds, system->deathSoundVolume, 2);
}

void CreatureAiEvents::DropWeapons() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    // Mode 0 counts as melee whatever the attack type is; mode 1 follows the current attack type;
    // other modes drop nothing.
    const bool meleePair =
        s.switchAttackTypeByDistance == 0 || (s.switchAttackTypeByDistance == 1 && s.attackType == AttackType::Melee);
    const bool rangedPair = s.switchAttackTypeByDistance == 1 && s.attackType == AttackType::Ranged;
    if (!meleePair && !rangedPair) return;
    engine::GameObject* weapon = meleePair ? s.meleeWeaponObject.get() : s.rangedWeaponObject.get();
    const auto& drop = meleePair ? s.meleeWeaponDropPrefab : s.rangedWeaponDropPrefab;
    // A holstered weapon is inactive and so is not dropped. The same test makes a second call
    // harmless, because the first one hides the weapon.
    if (s.dropWeaponsOnDeath != 1 || !drop || !weapon || !weapon->activeSelf()) return;
    engine::Instantiate(drop, weapon->transform()->position(), weapon->transform()->rotation());
    weapon->SetActive(false);
}

// Does not test whether the creature is dead, so calling it on a living one also refills health
// and clears the summon count.
void CreatureAiEvents::ResetAi() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.setup) {
        s.setup->DisableRagdoll();
        s.setup->setEnabled(true);
    }
    setEnabled(true);
    if (s.detection) s.detection->setEnabled(true);

    s.health = s.maxHealth;
    s.summonedCount = 0;
    // With no recorded initial tag, the object keeps its present one.
    if (!s.initialTag.empty()) gameObject()->setTag(s.initialTag);
    gameObject()->setLayer(s.initialLayer);
    s.dead = false;
    if (s.mainCollider) s.mainCollider->setEnabled(true);
    s.scanEnabled = true;

    engine::Animator* animator = s.animator.get();
    if (animator) animator->setEnabled(true);
    if (s.agent) s.agent->setEnabled(true);
    // The place of revival becomes the new start position; the creature is not moved back to its
    // old one.
    s.startPosition = transform()->position();
    s.setEnabled(true);

    if (s.behaviour) s.behaviour->DefaultState();
    s.onResetEvent.Invoke();

    if (animator) {
        // Rebinding returns animator parameters to their defaults, so the writes below must follow
        // it. It also undoes what was set on the animator earlier, and DefaultState runs a second
        // time afterwards.
        animator->Rebind();
        // 1 sets the flag and 0 clears it; for another value it is cleared if either clip is
        // missing, and otherwise keeps its rebound default.
        if (s.resumeDelayed == 1) animator->SetBool(CreatureTexts::ResumeDelayParam, true);
        else if (s.resumeDelayed == 0 || !s.movementClipC || !s.movementClipB)
            animator->SetBool(CreatureTexts::ResumeDelayParam, false);
        animator->SetBool(CreatureTexts::HitReactionParam, s.hitReactionsEnabled == 1);
        animator->SetFloat(CreatureTexts::SwitchSpeedParam, s.reverseSwitchToMelee ? -1.f : 1.f);
        animator->SetBool(CreatureTexts::WanderParam, false);
    }
    if (s.behaviour) s.behaviour->DefaultState();
    if (s.setup) s.setup->ResetAttackType();
}

} // namespace lh::creatures
