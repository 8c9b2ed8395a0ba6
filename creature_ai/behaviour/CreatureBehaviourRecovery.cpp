// The routines that bring a creature back to its out-of-combat life after a fight: wandering on,
// recovering health and walking back to its start.
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

engine::Coroutine CreatureBehaviour::ResumeWander(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (!system) co_return;
    CreatureAiSystem& s = *system;
    // A companion follows its leader again through the driver.
    if (s.behaviourKind == BehaviourKind::Companion) co_return;
    engine::NavMeshAgent* agent = s.agent.get();
    const bool agentOn = agent && agent->enabled();
    switch (s.wanderType) {
    case WanderType::Dynamic: s.GenerateWanderPosition(); break;
    case WanderType::Waypoints:
        if (!agentOn) break;
        agent->ResetPath();
        if (s.waypointMode == WaypointMode::Random) s.arrivalWaitTimer = 1.f;
        else if (s.waypointIndex >= 0 && s.waypointIndex < static_cast<int32_t>(s.waypoints.size()))
            agent->SetDestination(s.waypoints[static_cast<size_t>(s.waypointIndex)]);
        break;
    case WanderType::Stationary:
        if (!agentOn) break;
        agent->SetDestination(s.startPosition);
        s.turningToDestination = true;
        break;
    case WanderType::Destination:
        if (!agentOn) break;
        agent->SetDestination(s.fixedDestination);
        s.turningToDestination = true;
        break;
    }
}

engine::Coroutine CreatureBehaviour::RecoverHealth() {
    if (!system) co_return;
    CreatureAiSystem& s = *system;
    while (s.health < s.maxHealth) {
        // A creature killed out of combat stays dead.
        if (s.dead) co_return;
        s.regenTimer += engine::Time::deltaTime();
        if (s.regenTimer >= s.regenInterval) {
            s.health += s.regenAmount;
            s.regenTimer = 0.f;
        }
        if (s.combatState == 1) break;
        co_await engine::NextFrame{};
        if (!system) co_return;
    }
    // Out of combat this also takes off the overshoot of the last step.
    if (s.combatState == 0 && !s.dead) s.health = s.maxHealth;
}

engine::Coroutine CreatureBehaviour::ReturnToStart() {
    if (!system) co_return;
    CreatureAiSystem& s = *system;
    s.moveRun = 1;
    if (s.agent) s.agent->SetDestination(s.startPosition);
    s.detectionRadius = 1;
    // A death on the way ends the wait too.
    co_await engine::WaitUntil([this] { return !system || system->dead || HasReachedDestination(); });
    if (!system) co_return;
    s.detectionRadius = savedDetectionRadius;
    s.moveRun = s.moveRunBase;
    s.returningToStart = false;
}

} // namespace lh::creatures
