// The creature's targeting: the periodic scan, the classification and hostility of what it finds,
// the target searches and switches, and the line-of-sight test.
#include "creature_ai/detection_and_setup/CreatureDetection.h"

#include <algorithm>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/DebugDraw.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

namespace {

// Matches by address, so two objects with the same tag or name still count as different.
bool Contains(const std::vector<engine::Ref<engine::Transform>>& list, const engine::Transform* t) {
    return std::any_of(list.begin(), list.end(), [t](const auto& r) { return r.get() == t; });
}

bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const auto& r) { return r.get() == go; });
}

// The point others aim or look at on a plain object: half its height above its position.
engine::Vector3 RaisedPoint(const engine::Transform& t, float extra = 0.f) {
    // Only the object's own localScale enters, not a parent's. At y = 1 with a y scale of 2 the
    // point lies at 1 + 2 * 0.5 = 2, plus any extra.
    return t.position() + engine::Vector3(0.f, t.localScale().y * 0.5f + extra, 0.f);
}

} // namespace

// Caches the system that the other methods work on. The two registered names are the ones
// EvaluateDetectedObject passes to Invoke, so the strings there and here must stay the same
// constants.
void CreatureDetection::Awake() {
    system = GetComponent<CreatureAiSystem>();
    RegisterMessage(std::string(ArmRandomTargetCall), [this] { ArmRandomTarget(); });
    RegisterMessage(std::string(SearchForTargetCall), [this] { SearchForTarget(); });
}

// Reads two parallel lists: the position of the faction in the ids selects the entry in the
// values, and 0 there means hostile. With ids {3, 5} and values {1, 0}, faction 5 is hostile and
// faction 3 is not. A faction that isn't listed counts as not hostile, and for a repeated id the
// first entry decides.
bool CreatureDetection::IsHostileCreature(const CreatureAiSystem& other) const {
    const auto& ids = system->factionRelationIds;
    const auto at = std::find(ids.begin(), ids.end(), other.faction);
    if (at == ids.end()) return false;
    const auto index = static_cast<size_t>(at - ids.begin());
    // The lists can differ in length, so an id without a matching value is treated as not hostile
    // instead of being read past the end.
    return index < system->factionRelationValues.size() && system->factionRelationValues[index] == 0;
}

// Looks at the first relation only and doesn't check whose tag it is; callers compare the object's
// tag with playerTag themselves. With no relations, players are not hostile.
bool CreatureDetection::IsHostilePlayer() const {
    return !system->tagRelations.empty() && system->tagRelations[0].relation == 0;
}

bool CreatureDetection::IsHostileOther(const engine::GameObject& object) const {
    return object.tag() == system->otherTargetTag && system->otherTargetsHostile == 1;
}

// Tries creature, then player, then other target, and the first match wins. forceCreatureTarget
// skips the relation test for creatures only, and the object must still carry a CreatureAiSystem.
// Requires a non-null object and system, which the callers ensure.
void CreatureDetection::Classify(engine::GameObject* object, bool forceCreatureTarget) {
    CreatureAiSystem& s = *system;
    CreatureAiSystem* other = nullptr;
    const bool creature = object->tag() == s.creatureTag;
    if (creature) {
        other = object->GetComponent<CreatureAiSystem>();
        // Stored before the hostility test, so detectedFaction changes for a friendly creature
        // too, while the target kind stays as it was.
        if (other) s.detectedFaction = other->faction;
    }
    if (creature && other && (IsHostileCreature(*other) || forceCreatureTarget)) {
        s.targetType = TargetType::Creature;
        s.targetSystem = other;
    } else if (object->tag() == s.playerTag && IsHostilePlayer()) {
        s.targetType = TargetType::Player;
        // Dropped because PeriodicScan reads targetSystem's health without checking targetType; a
        // leftover system would stand for the wrong target.
        s.targetSystem = nullptr;
    } else if (IsHostileOther(*object)) {
        s.targetType = TargetType::TargetObject;
        s.targetSystem = nullptr;
    }
}

void CreatureDetection::UpdateScanTimer() {
    if (!system || !system->scanEnabled) return;
    scanTimer += engine::Time::deltaTime();
    // The timer restarts from zero and drops the excess, so a long frame causes one scan, not
    // several. With an interval of 0.5 and frames of 0.2, a scan comes on every third frame. While
    // scanning is disabled the timer keeps its value.
    if (scanTimer >= system->scanInterval) {
        PeriodicScan();
        scanTimer = 0.f;
    }
}

void CreatureDetection::UpdateHealthBarProximity() {
    CreatureAiSystem& s = *system;
    if (s.showHealthBar != 1 && s.showNameText != 1) return;
    // Queries scanLayers, not the detectionLayers used for targeting, so the bar can react to
    // objects that are never considered as targets.
    engine::Physics::OverlapSphereNonAlloc(transform()->position(), static_cast<float>(s.detectionRadius), scanBuffer_,
                                           s.scanLayers.value);
    // The loop below wouldn't run at all on an empty result, so the bar has to be hidden here.
    if (scanBuffer_.empty()) {
        s.SetHealthBarVisible(false);
        return;
    }
    // As the design has it: one hide for every collider before the first display-tagged one.
    for (engine::Collider* c : scanBuffer_) {
        if (!c->CompareTag(s.healthBarDisplayTag)) {
            s.SetHealthBarVisible(false);
            continue;
        }
        s.SetHealthBarVisible(true);
        break;
    }
}

void CreatureDetection::PeriodicScan() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    // Comes before the early return so that the bar keeps reacting while a target is held. It also
    // has to precede the query below, since both fill scanBuffer_.
    UpdateHealthBarProximity();
    // A scan skipped here also leaves playerInRange and playerAbsentTime untouched, so time spent
    // with a target doesn't count as the player's absence.
    if (s.returningToStart || (s.currentTarget && !s.returningToDefault)) return;

    engine::GameObject* self = gameObject();
    engine::Physics::OverlapSphereNonAlloc(transform()->position(), static_cast<float>(s.detectionRadius), scanBuffer_,
                                           s.detectionLayers.value);
    // The walk may search (which overlaps again) or raise events: it walks a copy and skips a
    // collider destroyed meanwhile (destroyed objects stay readable until the frame's end).
    const std::vector<engine::Collider*> found(scanBuffer_);
    playerInRange = false;
    for (engine::Collider* c : found) {
        if (!c->IsAlive()) continue;
        engine::GameObject* go = c->gameObject();
        const bool own = go == self;

        // Only a creature without a leader adopts one, so the first suitable collider in the walk
        // is kept until followTarget is emptied.
        if (c->CompareTag(s.followTag) && go->tag() != CreatureTexts::NeutralTag && !s.followTarget &&
            (s.behaviourKind == BehaviourKind::Companion || s.behaviourKind == BehaviourKind::Follower)) {
            s.followTarget = c->transform();
            s.moveRun = s.moveRunBase = 1;
        }

        // currentTarget is read anew for each collider, because evaluating an earlier one may
        // already have chosen a target.
        if (!s.currentTarget && !own) {
            if (c->CompareTag(s.creatureTag) || (c->CompareTag(s.playerTag) && IsHostilePlayer()) ||
                IsHostileOther(*go)) {
                // Cleared before the evaluation, since a search started from there sets it again
                // when it finds nobody.
                if (s.detectionMode == 0) s.returningToDefault = false;
                EvaluateDetectedObject(go);
            }
        } else if (c->CompareTag(s.creatureTag) && s.returningToDefault && s.currentTarget && s.targetSystem &&
                   s.targetSystem->health <= 0) {
            s.returningToDefault = false;
            SearchForTarget();
        }

        // Tested again because EvaluateDetectedObject may have set a target just above; the notice
        // and the idle look-at are for a creature that still has none.
        if (!s.currentTarget && !own) {
            if (s.combatState == 0 && c->CompareTag(s.playerTag)) playerInRange = true;
            // The event needs a scan without a player since the last one, plus more than 5 seconds
            // of counted absence or no earlier notice. playerNoticeReady falls to 0 at once, so
            // further colliders in this walk can't raise it again.
            if (playerInRange && playerNoticeReady == 1 && (playerAbsentTime > 5.f || !playerNoticedOnce)) {
                s.onPlayerDetectedEvent.Invoke();
                playerNoticeReady = 0;
                playerNoticedOnce = true;
                playerAbsentTime = 0.f;
            }
            if (s.lookAtEnabled == 1 && c->CompareTag(s.playerTag) && s.combatState == 0 && !s.lookAtTarget &&
                !s.currentTarget) {
                RecordTarget(c->transform(), false);
                s.lookAtTarget = c->transform();
            }
        }
    }
    // Absence is counted in whole scan intervals and is zeroed only by the event, so short
    // absences add up: 3 seconds away, a brief return and 2.5 more seconds give 5.5, enough for a
    // new notice.
    if (!playerInRange) {
        playerNoticeReady = 1;
        playerAbsentTime += s.scanInterval;
    }
}

// Mode 1 only lists the object and leaves the engagement to CheckLineOfSight; mode 0 engages here,
// according to behaviour and targetSelection. In any other mode just the look-at target can
// change.
void CreatureDetection::EvaluateDetectedObject(engine::GameObject* found) {
    if (!system || !found) return;
    CreatureAiSystem& s = *system;
    engine::Transform* t = found->transform();
    const bool player = found->tag() == s.playerTag;
    if (s.lookAtEnabled == 1 && player && s.combatState == 0) s.lookAtTarget = t;
    const bool fights = s.behaviourKind == BehaviourKind::Cautious || s.behaviourKind == BehaviourKind::Aggressive;

    if (s.detectionMode == 1) {
        // PeriodicScan reports the same object again and again while no target is held, so a
        // listed one is skipped to keep the list free of duplicates.
        if (Contains(s.detectedTargets, t)) return;
        CreatureAiSystem* other = nullptr;
        if (player && IsHostilePlayer()) {
            s.targetType = TargetType::Player;
        } else if (found->tag() == s.creatureTag && (other = found->GetComponent<CreatureAiSystem>()) != nullptr &&
                   (s.detectedFaction = other->faction, IsHostileCreature(*other))) {
            s.targetSystem = other;
            s.targetType = TargetType::Creature;
        } else if (IsHostileOther(*found)) {
            if (!found->GetComponent<CreatureAiSystem>()) s.targetType = TargetType::TargetObject;
        } else {
            return;
        }
        // CheckLineOfSight returns at once unless this is 0, so the listed target would not be
        // tested without it.
        s.cullingAllowed = 0;
        s.detectedTargets.emplace_back(t);
        return;
    }
    if (s.detectionMode != 0) return;

    // A first-detected target is engaged at once; the head blends from whatever it looked at.
    const auto takeFirst = [&] {
        // Set only when empty, so a blend that already has a starting point keeps it. The target
        // is stored directly, without the resets that ChangeTarget makes.
        if (!previousLookTarget) previousLookTarget = t;
        s.currentTarget = t;
    };
    const auto enterCombatState = [&] {
        s.combatState = 1;
        if (s.animator) {
            s.animator->SetBool(CreatureTexts::WanderParam, false);
            s.animator->SetBool(CreatureTexts::CombatParam, true);
        }
        s.moveRun = 1;
    };
    // Behaviours that don't start a fight merely remember the object: a companion as lastTarget, a
    // passive creature as threat. For others nothing is stored.
    const auto passBy = [&] {
        if (s.behaviourKind == BehaviourKind::Companion) s.lastTarget = t;
        else if (s.behaviourKind == BehaviourKind::Passive) s.threat = t;
    };

    if (player) {
        s.targetType = TargetType::Player;
        s.cullingAllowed = 0;
        if (IsHostilePlayer() && fights) {
            if (s.behaviour) s.behaviour->EnterCombat();
            if (s.targetSelection == 1) {
                takeFirst();
                RecordTarget(t, false);
                s.onTargetFoundEvent.Invoke();
            } else if (s.targetSelection == 0) {
                SearchForTarget();
            }
        } else if (s.behaviourKind == BehaviourKind::Passive) {
            s.threat = t;
        }
    } else if (found->tag() == s.creatureTag) {
        CreatureAiSystem* other = found->GetComponent<CreatureAiSystem>();
        // The tag alone isn't enough: without the component there is no faction to judge, so the
        // object is ignored.
        if (!other) return;
        s.detectedFaction = other->faction;
        if (!IsHostileCreature(*other)) return;
        s.targetSystem = other;
        s.targetType = TargetType::Creature;
        s.cullingAllowed = 0;
        if (!fights) return passBy();
        enterCombatState();
        if (s.targetSelection == 1) {
            takeFirst();
        } else if (s.targetSelection == 0) {
            SearchForTarget();
        } else if (s.targetSelection == 2) {
            // Random selection takes the nearest target now and draws later. Arming at 0.9 s must
            // precede the search at 1 s, because an unarmed search picks the nearest again.
            SearchForTarget();
            Invoke(ArmRandomTargetCall, 0.9f);
            Invoke(SearchForTargetCall, 1.f);
        }
    } else if (IsHostileOther(*found)) {
        if (!found->GetComponent<CreatureAiSystem>()) s.targetType = TargetType::TargetObject;
        s.cullingAllowed = 0;
        if (!fights) return passBy();
        enterCombatState();
        if (s.targetSelection == 1) takeFirst();
        else if (s.targetSelection == 0) SearchForTarget();
    }
}

void CreatureDetection::RecordTarget(engine::Transform* target, bool forceCreatureTarget) {
    if (!system || !target) return;
    lookBlend = 0.f;
    lookDelay = 0.f;
    // UpdateLineOfAttack doesn't report a clear shot for a ranged creature while this is set, so a
    // turn begun for the old target must not carry over.
    system->turningInPlace = false;
    Classify(target->gameObject(), forceCreatureTarget);
}

// Makes the target current and resets what belonged to the previous one. Null is accepted:
// currentTarget is emptied, no destination is set and RecordTarget returns without classifying.
void CreatureDetection::ChangeTarget(engine::Transform* target) {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.animator) {
        s.animator->SetBool(CreatureTexts::TurnParamA, false);
        s.animator->SetBool(CreatureTexts::TurnParamB, false);
    }
    // Stored before EnterCombat and the event, so code running in either already finds the new
    // target.
    s.currentTarget = target;
    if (s.combatState == 0 && s.behaviour) s.behaviour->EnterCombat();
    // A timid creature gets neither the attack distance as its stopping distance nor the
    // target-found event.
    if (s.confidence != Confidence::Timid) {
        if (s.agent) s.agent->setStoppingDistance(s.attackDistance);
        s.onTargetFoundEvent.Invoke();
    }
    // The search refills this list from scratch. The radius, chase limit and field of view go back
    // to their base values, so a change made for the previous target doesn't carry over.
    s.detectedObjects.clear();
    s.detectionRadius = s.detectionRadiusBase;
    s.chaseLimit = s.chaseLimitBase;
    s.fieldOfView = s.fieldOfViewBase;
    if (s.behaviourKind == BehaviourKind::Aggressive && s.attackType == AttackType::Melee && s.agent && target)
        s.agent->SetDestination(target->position());
    // A deliberate change overrides a random draw that was armed but not yet made.
    randomTargetPending = false;
    RecordTarget(target, false);
    if (s.debugLogEnabled == 1 && s.debugLogTargets == 1 && !s.returningToDefault && s.currentTarget) {
        const auto kind = static_cast<size_t>(s.targetType);
        // A kind beyond the name table is logged with an empty name instead of being read out of
        // range.
        const std::string_view kindName =
            kind < CreatureTexts::TargetTypeNames.size() ? CreatureTexts::TargetTypeNames[kind] : std::string_view{};
        engine::Debug::Log(std::string(CreatureTexts::TargetLogPrefix) + gameObject()->name() +
                           std::string(CreatureTexts::TargetLogSeparator) + s.currentTarget->gameObject()->name() +
                           std::string(CreatureTexts::TargetLogMiddle) + std::string(kindName) +
                           std::string(CreatureTexts::TargetLogSuffix));
    }
}

// Collects the hostile objects in range, then either draws one at random, if armed, or changes to
// the nearest. Finding none starts the return to default. It fills its own buffer because
// PeriodicScan can call it in the middle of a walk.
void CreatureDetection::SearchForTarget() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    engine::GameObject* self = gameObject();
    engine::Physics::OverlapSphereNonAlloc(transform()->position(), static_cast<float>(s.detectionRadius),
                                           searchBuffer_, s.detectionLayers.value);
    s.scanColliders.assign(searchBuffer_.begin(), searchBuffer_.end());
    s.detectedObjects.clear();

    for (const auto& ref : s.scanColliders) {
        engine::Collider* c = ref.get();
        if (!c) continue;
        engine::GameObject* go = c->gameObject();
        // An object with several colliders appears several times in the overlap; listing it once
        // keeps its chance in the random draw equal to the others'.
        if (go == self || Contains(s.detectedObjects, go)) continue;
        CreatureAiSystem* other = go->GetComponent<CreatureAiSystem>();
        if (!other) {
            if (c->CompareTag(s.playerTag) && IsHostilePlayer()) {
                // A companion never lists the player it follows, even when the relations make
                // players hostile.
                if (!(s.behaviourKind == BehaviourKind::Companion && c->transform() == s.followTarget.get()))
                    s.detectedObjects.emplace_back(go);
            } else if (IsHostileOther(*go)) {
                s.detectedObjects.emplace_back(go);
            }
            continue;
        }
        if (!IsHostileCreature(*other)) continue;
        if (s.behaviourKind != BehaviourKind::Companion) {
            s.detectedObjects.emplace_back(go);
        } else if (other->combatState == 1) {
            s.detectedObjects.emplace_back(go);
        } else if (other->combatState == 0) {
            // A companion leaves an idle enemy to its leader's lead: remembered, not chosen.
            s.lastTarget = c->transform();
            s.targetType = TargetType::Creature;
            s.targetSystem = other;
        }
    }

    const bool agentOn = s.agent && s.agent->enabled();
    if (randomTargetPending && !s.detectedObjects.empty() && agentOn) {
        // The upper bound is excluded, so three objects give index 0, 1 or 2. The drawn target is
        // stored here without ChangeTarget, so the stopping distance and the radius stay as they
        // are.
        const int32_t pick = engine::Random::Range(0, static_cast<int32_t>(s.detectedObjects.size()));
        engine::GameObject* chosen = s.detectedObjects[static_cast<size_t>(pick)].get();
        s.currentTarget = chosen->transform();
        s.agent->SetDestination(chosen->transform()->position());
        Classify(chosen, false);
        randomTargetPending = false;
        return;
    }

    if (s.detectedObjects.empty()) {
        s.retreating = false;
        if (s.animator) s.animator->SetBool(CreatureTexts::RetreatParam, false);
        if (s.behaviourKind == BehaviourKind::Companion) {
            s.lastTarget = nullptr;
            if (s.followTarget && s.agent) s.agent->ResetPath();
        }
        // The bound is excluded here too, and the + 1 makes the maximum reachable: 2 and 5 give 2,
        // 3, 4 or 5.
        s.returnToDefaultSeconds = engine::Random::Range(s.returnToDefaultMin, s.returnToDefaultMax + 1);
        // Its own position as destination makes the agent stop where it stands.
        if (s.agent) s.agent->SetDestination(transform()->position());
        if (!s.returningToStart) s.returningToDefault = true;
        lookBlendTimer = 0.f;
    }

    engine::Transform* nearest = nullptr;
    // Still armed at this point means that nothing was found or the agent is off. No nearest one
    // is sought then, and the request stays for a later search.
    if (!randomTargetPending) {
        // A companion with a leader picks the enemy nearest to the leader; without one, its own.
        const engine::Vector3 from = s.behaviourKind == BehaviourKind::Companion && s.followTarget
                                         ? s.followTarget->position()
                                         : transform()->position();
        candidateSnapshot_ = s.detectedObjects;
        float best = 0.f;
        for (const auto& candidate : candidateSnapshot_) {
            if (!candidate) continue;
            // Squared distances sort like plain ones and spare the root: 3 and 4 compare as 9 and
            // 16. On a tie the earlier candidate stays.
            const float d = (candidate->transform()->position() - from).sqrMagnitude();
            if (!nearest || d < best) {
                nearest = candidate->transform();
                best = d;
            }
        }
        candidateSnapshot_.clear();
    }
    // Must come before ChangeTarget, which overwrites currentTarget: the head needs the old target
    // to blend from. With no earlier look target, the new one is used.
    previousLookTarget = previousLookTarget ? s.currentTarget.get() : nearest;
    // Keeping the same target skips ChangeTarget, so repeated searches don't raise the
    // target-found event again.
    if (nearest && nearest != s.currentTarget.get()) ChangeTarget(nearest);
}

// Tests the targets listed by detection mode 1 and engages what the head can see. It does nothing
// while a target is held, the creature is dead or cullingAllowed isn't 0.
void CreatureDetection::CheckLineOfSight() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.cullingAllowed != 0 || s.currentTarget || s.health < 1 || !s.headTransform) return;
    // Engaging runs behaviour code and events in the middle of the walk, so the walk uses a copy
    // of the list.
    sightSnapshot_ = s.detectedTargets;
    for (const auto& ref : sightSnapshot_) {
        engine::Transform* t = ref.get();
        if (!t) continue;
        const engine::Vector3 head = s.headTransform->position();
        const engine::Vector3 aim = RaisedPoint(*t);
        const engine::Vector3 direction = aim - head;
        // The direction is flattened, so a target high above or far below isn't lost from view by
        // its height alone.
        const float angle =
            engine::Vector3::Angle(transform()->forward(), engine::Vector3(direction.x, 0.f, direction.z));
        if (s.debugLogEnabled == 1 && s.debugDrawLines == 1)
            engine::DebugDraw::DrawLine(head, aim, engine::Color(1.f, 0.549f, 0.f, 1.f));
        // The field of view is split to both sides: 120 allows less than 60 degrees left or right,
        // and exactly 60 is outside.
        if (!(angle < static_cast<float>(s.fieldOfView) * 0.5f)) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(head, direction, hit, static_cast<float>(s.detectionRadius))) continue;
        engine::Collider* c = hit.collider();
        engine::GameObject* seen = c ? c->gameObject() : nullptr;
        if (!seen) continue;
        CreatureAiSystem* other = seen->tag() == s.creatureTag ? seen->GetComponent<CreatureAiSystem>() : nullptr;
        // The object the ray met is judged, not the listed one: a wall in between ends the test,
        // while another hostile in between is engaged instead.
        const bool hostile = (other && IsHostileCreature(*other)) ||
                             (seen->tag() == s.playerTag && IsHostilePlayer()) || IsHostileOther(*seen);
        if (!hostile) continue;
        Classify(seen, false);
        EngageSightedTarget(hit.transform());
    }
    sightSnapshot_.clear();
}

// Selection 1 and cautious creatures take the sighted object itself. Selection 0 starts a search,
// which may settle on a nearer one. Other selections only remember it and enter combat.
void CreatureDetection::EngageSightedTarget(engine::Transform* sighted) {
    if (!system) return;
    CreatureAiSystem& s = *system;
    s.sightedTarget = sighted;
    if (s.targetSelection == 1 || s.behaviourKind == BehaviourKind::Cautious) {
        // Cleared before ChangeTarget, which leaves out its log line while the creature is
        // returning to default.
        s.returningToDefault = false;
        s.currentTarget = sighted;
        ChangeTarget(sighted);
    } else if (s.targetSelection == 0) {
        SearchForTarget();
    }
    if (s.behaviour) s.behaviour->EnterCombat();
    // Has to come last: ChangeTarget may have set the attack distance, which this replaces for a
    // companion.
    if (s.behaviourKind == BehaviourKind::Companion && s.agent) s.agent->setStoppingDistance(s.waypointReachDistance);
}

} // namespace lh::creatures
