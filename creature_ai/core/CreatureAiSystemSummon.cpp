// Summoned followers: the summon release of an ability and the recruitment that makes another
// creature follow and fight beside this one.
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/SummonedLifetime.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

// Places the summon, holds its agent still, starts its lifetime and hands it to the recruiting
// coroutine, which lets the agent move again.
void CreatureAiSystem::ReleaseSummon(const CreatureAiPreset& ability) {
    // The two offsets come from separate samples, each between -1 and 1. With a radius of 5 the
    // summon appears up to 5 units away on each axis, so a corner can lie farther off than the
    // radius, and 1 unit above the summoner's pivot.
    const float a = engine::Random::insideUnitSphere().x;
    const float b = engine::Random::insideUnitSphere().z;
    const auto radius = static_cast<float>(ability.summonRadius);
    const engine::Vector3 at = transform()->position() + engine::Vector3(a * radius, 1.f, b * radius);
    engine::GameObject* spawned = PrefabPool::Spawn(ability.summonPrefab, at, engine::Quaternion::identity());
    CreatureAiSystem* summoned = spawned ? spawned->GetComponent<CreatureAiSystem>() : nullptr;
    // Nothing that could follow: no count taken.
    if (!summoned) return;
    summonedCount += 1;
    if (summoned->agent) summoned->agent->setIsStopped(true);
    if (summoned->events) summoned->events->PlaySoundClip(ability.launchSound);
    auto* lifetime = spawned->GetComponent<SummonedLifetime>();
    if (!lifetime) lifetime = spawned->AddComponent<SummonedLifetime>();
    lifetime->Begin(ability.duration);
    if (engine::GameObject* effect =
            PrefabPool::SpawnWithLifetime(ability.summonEffect, spawned->transform()->position(),
                                          engine::Quaternion::identity(), ability.projectileLifetime))
        effect->transform()->setParent(spawned->transform());
    StartCoroutine(RecruitFollower(summoned));
}

// Wraps the pointer in a Ref, so the routine can notice after each wait that the creature is gone.
engine::Coroutine CreatureAiSystem::RecruitFollower(CreatureAiSystem* other) {
    return RecruitFollowerRoutine(engine::Ref<CreatureAiSystem>(other));
}

// Turns the other creature into a follower with this one's faction data, gives it a target and
// sends it into combat.
engine::Coroutine CreatureAiSystem::RecruitFollowerRoutine(engine::Ref<CreatureAiSystem> other) {
    co_await engine::WaitForSeconds{0.1f};
    if (!other) co_return;
    CreatureAiSystem& o = *other;
    // The reset comes first so that it cannot undo the summoner, follow target and relations
    // assigned after it.
    if (o.events) o.events->ResetAi();
    o.summoner = this;
    if (o.events) o.events->SetFollowTarget(transform());
    // The two faction lists are parallel: copied together.
    o.factionRelationIds = factionRelationIds;
    o.factionRelationValues = factionRelationValues;
    o.faction = faction;
    // Only the first tag relation is carried over, and only if both lists have one.
    if (!o.tagRelations.empty() && !tagRelations.empty()) o.tagRelations[0].relation = tagRelations[0].relation;
    if (CreatureDetection* detection = o.detection.get()) {
        detection->randomTargetPending = true;
        // The search must precede the lines below, which copy the resulting currentTarget into the
        // look and last targets.
        detection->SearchForTarget();
        detection->RecordTarget(o.currentTarget.get(), false);
    }
    o.lookAtTarget = o.currentTarget;
    o.lastTarget = o.currentTarget;
    if (o.behaviour) o.behaviour->EnterCombat();
    if (o.agent) o.agent->setStoppingDistance(o.attackDistance);
    co_await engine::WaitForSeconds{0.8f};
    // Checked again because the creature may have vanished during the second wait. A summon's
    // agent is thus held for about 0.9 seconds in total.
    if (other && other->agent) other->agent->setIsStopped(false);
}

} // namespace lh::creatures
