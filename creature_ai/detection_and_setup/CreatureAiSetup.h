// The creature's set-up component: prepares a creature when it wakes and checks its animation set-up.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

namespace lh::creatures {

class CreatureAiSystem;

class CreatureAiSetup : public engine::MonoBehaviour {
public:
    engine::Ref<CreatureAiSystem> system;

    // The whole set-up, run from the creature's Awake: state, shared objects, agent, links,
    // culling, health bar, combat text, Animator, ragdoll, audio, the checks and the attack type.
    void Initialize();
    void Start() override;
    // A dead creature whose object is enabled again is revived.
    void OnEnable() override;
    // A distance-switching creature starts melee with the Animator's attack type at 1; otherwise
    // the Animator takes the attack type when it is melee or ranged.
    void ResetAttackType();

    void InitializeState();
    void CreateSharedPoolParent();
    void SetupNavMeshAgent();
    void LinkComponents();
    void SetupCulling();
    // The world health bar with its name and title; a missing bar resource is logged and skipped.
    void BuildChildObjects();
    void SetupCombatText();
    void SetupAnimator();
    void BuildFactionLists();
    void SetupAudio();
    void AlignToGround();
    // Every body kinematic and every collider off, then the creature's own collider on again.
    void DisableRagdoll();
    // The limbs collide under ragdollTag and their bodies fall freely; the Animator stops and the
    // weapons drop. The creature's own collider goes off.
    void EnableRagdoll();
    // A ragdoll death picks the thrown limb and plays the death sound; both deaths start the throw.
    void BeginRagdollDeath();
    // The death sequence: a ragdoll is pushed by its killer's forward and up directions for 0.1 s,
    // then the AI switches off; an animated death plays deathAnimationSeconds, then freezes.
    engine::Coroutine DelayedThrow();

    // One information line per attack clip row without its hit event, and per resume clip without
    // its event. Changes nothing.
    void CheckAttackAnimationEvents();
    // Takes the creature of this object, then one error line per required clip or clip row that is
    // missing under the creature's switches. Changes nothing else.
    void ValidateSetup();
};

} // namespace lh::creatures
