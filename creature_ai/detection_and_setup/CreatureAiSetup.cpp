// The creature set-up: run-time state from the settings, the agent, links, culling relay, health
// bar, combat text, Animator, audio and the inert ragdoll.
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"

#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/demo/CullingRelay.h"
#include "creature_ai/demo/DelayedCullingRelay.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

namespace {

bool FollowsLeader(BehaviourKind kind) { return kind == BehaviourKind::Companion || kind == BehaviourKind::Follower; }

// Both bounds included.
int32_t RangeInclusive(int32_t min, int32_t max) { return engine::Random::Range(min, max + 1); }

// Works from left to right and resumes after the inserted text, so a replacement that itself
// contains the searched text is not replaced again. An empty search text would match at every
// position and is turned away.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void ApplyShadow(engine::Text* text, const CreatureAiSystem& s) {
    auto* shadow = text->gameObject()->GetComponent<engine::Shadow>();
    if (!shadow) return;
    if (s.nameShadow == 1) {
        shadow->setEffectDistance(s.nameShadowDistance);
        shadow->effectColor = s.nameShadowColor;
    } else {
        shadow->setEnabled(false);
    }
}

} // namespace

// The order matters. InitializeState finds the system that later steps dereference without a
// check, and records the start position and base values that SetupNavMeshAgent uses. SetupAnimator
// stores the Animator that ResetAttackType writes to, so the attack type is set last.
void CreatureAiSetup::Initialize() {
    InitializeState();
    if (!system) return;
    CreateSharedPoolParent();
    SetupNavMeshAgent();
    LinkComponents();
    SetupCulling();
    BuildChildObjects();
    SetupCombatText();
    SetupAnimator();
    DisableRagdoll();
    SetupAudio();
    if (system->skipSetupChecks == 0) {
        CheckAttackAnimationEvents();
        ValidateSetup();
    }
    ResetAttackType();
}

void CreatureAiSetup::Start() {
    if (system) system->onStartEvent.Invoke();
}

void CreatureAiSetup::ResetAttackType() {
    if (!system) return;
    CreatureAiSystem& s = *system;
    if (s.switchAttackTypeByDistance != 0) {
        s.attackType = AttackType::Melee;
        if (s.animator) s.animator->SetInteger(CreatureTexts::AttackTypeParam, 1);
    } else if (s.attackType == AttackType::Melee || s.attackType == AttackType::Ranged) {
        if (s.animator) s.animator->SetInteger(CreatureTexts::AttackTypeParam, static_cast<int>(s.attackType));
    }
}

// Stores the configured values as bases before later steps change them, draws the random values of
// this creature, then applies the rules that follow from its behaviour and confidence.
// startBehaviour and startConfidence are taken before those rules: an Aggressive, Timid creature
// becomes Steady but keeps Timid as its startConfidence.
void CreatureAiSetup::InitializeState() {
    system = GetComponent<CreatureAiSystem>();
    if (!system) return;
    CreatureAiSystem& s = *system;
    engine::Transform* self = transform();

    engine::GameObject* hitPoint = engine::GameObject::Create(std::string(CreatureTexts::HitPointName), self);
    s.aimPoint = hitPoint->transform();
    const float scaleY = self->localScale().y;
    // A child's local position is multiplied by its parent's scale, so dividing first keeps the
    // point hitPointHeight world units above the pivot, as long as no ancestor is scaled: a height
    // of 1.5 at scale 2 becomes a local 0.75. A zero scale cannot be divided by and takes the
    // height as it is.
    hitPoint->transform()->setLocalPosition({0.f, scaleY != 0.f ? s.hitPointHeight / scaleY : s.hitPointHeight, 0.f});

    s.agent = GetComponent<engine::NavMeshAgent>();

    s.followOffset = engine::Random::insideUnitSphere() * s.followDistance;
    s.runSpeedBase = s.runSpeed;
    s.rootMotionRunSpeedBase = s.rootMotionRunSpeed;
    s.lineOfAttackBlocked = true;
    s.initialTag = gameObject()->tag();
    s.initialLayer = gameObject()->layer();
    s.fieldOfViewBase = s.fieldOfView;
    s.moveRunBase = s.moveRun;
    s.detectionRadiusBase = s.detectionRadius;
    s.startPosition = self->position();
    s.chaseLimitBase = s.chaseLimit;
    s.retreatDuration = static_cast<float>(RangeInclusive(s.retreatDurationMin, s.retreatDurationMax));
    s.arrivalWait = RangeInclusive(s.arrivalWaitMin, s.arrivalWaitMax);
    s.idleSoundInterval = engine::Random::Range(s.idleSoundMinSeconds, s.idleSoundMaxSeconds);
    s.stationaryIdleSeconds = engine::Random::Range(s.stationaryIdleMinSeconds, s.stationaryIdleMaxSeconds);
    s.health = s.maxHealth;
    s.mainCollider = GetComponent<engine::Collider>();
    s.audioSourceA = GetComponent<engine::AudioSource>();
    s.returnToDefaultSeconds = RangeInclusive(s.returnToDefaultMin, s.returnToDefaultMax);
    // Before attackDelay is drawn: the first wait is the stored delay.
    s.attackTimer = s.attackDelay;
    // The integer Range excludes its upper bound, so both rolls run from 1 to 100.
    s.blockRoll = engine::Random::Range(1, 101);
    s.retreatRoll = engine::Random::Range(1, 101);
    s.combatState = 0;
    s.startBehaviour = s.behaviourKind;
    s.startConfidence = s.confidence;
    s.attackDelay = static_cast<float>(RangeInclusive(s.attackDelayMin, s.attackDelayMax));
    s.runAttackDelay = engine::Random::Range(s.runAttackDelayMin, s.runAttackDelayMax);
    s.scanEnabled = true;
    s.meleeAttackDistance = s.attackDistance;
    s.meleeRetreatTriggerDistance = s.retreatTriggerDistance;
    s.combatEnded = true;
    // The cast drops the fraction before 2 is added: a reach distance of 2.75 gives a retreat
    // distance of 4.
    s.retreatDistance = static_cast<int32_t>(s.waypointReachDistance) + 2;
    if (auto* detection = GetComponent<CreatureDetection>()) detection->lookDropAtRange = -s.lookHeightAtRange;

    // SetupAnimator stores s.animator only later, so it may still be empty here and the Animator
    // is then looked up on the object.
    if (engine::Animator* animator = s.animator ? s.animator.get() : GetComponent<engine::Animator>())
        animator->cullingMode = s.animatorCullingMode == 1 ? engine::AnimatorCullingMode::CullUpdateTransforms
                                                           : engine::AnimatorCullingMode::AlwaysAnimate;

    if (!s.meleeAttacks.empty()) s.SelectNextAttack();

    if (s.hitReactionsEnabled == 0) s.blockEnabled = 0;
    if (s.confidence == Confidence::Timid) s.resumeDelayed = 0;
    if (s.summonerKeepsCount == 1) s.maxSummoned = 1;

    // The substitute head sits one local unit above the pivot, so unlike the aim point its world
    // height grows with the creature's scale.
    if (!s.headTransform) {
        engine::GameObject* head = engine::GameObject::Create(std::string(CreatureTexts::HeadPointName), self);
        head->transform()->setLocalPosition({0.f, 1.f, 0.f});
        s.headTransform = head->transform();
    }

    // Raised to 1 after the draw, not before: a range of 0 to 2 yields 1 for the draws 0 and 1,
    // and 2 otherwise. attackTimer already holds the stored delay and is not affected.
    if (s.attackDelay < 1.f) s.attackDelay = 1.f;
    if (s.runAttackDelay < 1) s.runAttackDelay = 1;
    if (!s.projectileSpawnPoint) s.projectileSpawnPoint = self;

    // The limit applies to a component of the ground normal, not to an angle, and grows linearly
    // with the setting: 45 gives (45 / 9) * 0.1 = 0.5. AlignToGround clamps with it, so it must be
    // set before that call.
    s.maxTiltComponent = (static_cast<float>(s.maxTiltAngle) / 9.f) * 0.1f;

    if ((s.behaviourKind == BehaviourKind::Companion || s.behaviourKind == BehaviourKind::Passive) &&
        s.detectionMode == 1)
        s.detectionMode = 0;
    // The first relation row is overwritten for a Companion here and for a Follower below; the
    // other rows keep their settings, and an empty list has no row to change.
    if (s.behaviourKind == BehaviourKind::Companion && !s.tagRelations.empty()) s.tagRelations[0].relation = 2;
    if (s.behaviourKind == BehaviourKind::Aggressive && s.confidence == Confidence::Timid)
        s.confidence = Confidence::Steady;
    // Tag and layer change only after initialTag and initialLayer were stored, so those still hold
    // the configured values. Each setter is called only when the value differs.
    if (s.behaviourKind == BehaviourKind::Follower) {
        if (!gameObject()->CompareTag(CreatureTexts::NeutralTag))
            gameObject()->setTag(std::string(CreatureTexts::NeutralTag));
        if (gameObject()->layer() != 0) gameObject()->setLayer(0);
        if (!s.tagRelations.empty()) s.tagRelations[0].relation = 2;
    }

    // The yaw is a whole number of degrees from 5 to 359. It has to be set before AlignToGround,
    // which tilts the current rotation; set afterwards, it would erase the tilt.
    if (s.randomStartRotation == 1)
        self->setRotation(engine::Quaternion::Euler(0.f, static_cast<float>(engine::Random::Range(5, 360)), 0.f));
    if (s.alignOnStart == 1 && s.surfaceAlignment == 1) AlignToGround();
}

// Tilts the creature once to the ground under it. The ray starts 0.25 above the pivot and runs 2
// units along the creature's own down direction, so it reaches 1.75 below the pivot. Without a
// hit, or when it hits the creature's own transform, the rotation stays as it was.
void CreatureAiSetup::AlignToGround() {
    CreatureAiSystem& s = *system;
    engine::Transform* self = transform();
    engine::RaycastHit hit;
    // From the world position: a parented creature's local position is somewhere else entirely.
    if (!engine::Physics::Raycast(self->position() + self->up() * 0.25f, -self->up(), hit, 2.f, s.groundLayers.value) ||
        hit.transform() == self)
        return;
    engine::Vector3 normal = hit.normal;
    // Limiting x and z while y stays whole limits the slope: with a limit of 0.5 the normal (0.8,
    // 0.6, 0) becomes (0.5, 0.6, 0), which leans about 40 degrees instead of 53.
    normal.x = engine::Mathf::Clamp(normal.x, -s.maxTiltComponent, s.maxTiltComponent);
    normal.z = engine::Mathf::Clamp(normal.z, -s.maxTiltComponent, s.maxTiltComponent);
    // Multiplying on the left applies the tilt in world space on top of the current rotation, so
    // the heading is carried along instead of being replaced.
    self->setRotation(engine::Quaternion::FromToRotation(self->up(), normal) * self->rotation());
}

// The parent is static and shared: the first creature makes it, and later ones find it set and
// reuse it.
void CreatureAiSetup::CreateSharedPoolParent() {
    if (!CreatureAiSystem::sharedPoolParent)
        CreatureAiSystem::sharedPoolParent = engine::GameObject::Create(std::string(CreatureTexts::PoolParentName));
}

// Uses the agent that InitializeState found or adds one, copies the creature's movement settings
// to it and sends it to its first destination according to wanderType.
void CreatureAiSetup::SetupNavMeshAgent() {
    CreatureAiSystem& s = *system;
    if (!s.agent) s.agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    engine::NavMeshAgent& agent = *s.agent;
    agent.CalculatePath(transform()->position(), s.startPath);

    // True for a creature that has a leader, not for one that is a leader. Such a creature stops
    // at followDistance, but only while it has no current target; with one, the agent keeps the
    // stopping distance it has.
    const bool leader = FollowsLeader(s.behaviourKind);
    if (!leader) agent.setStoppingDistance(s.waypointReachDistance);
    else if (!s.currentTarget) agent.setStoppingDistance(s.followDistance);
    agent.setRadius(s.agentRadius);
    agent.baseOffset = s.agentBaseOffset;
    agent.angularSpeed = s.agentAngularSpeed;
    agent.setAcceleration(s.agentAcceleration);
    // Left on, the agent would set the up axis itself and override the tilt that AlignToGround
    // gives the body.
    agent.updateUpAxis = false;
    // A value outside 0 to 4 is not cast to the enum; the agent then keeps the avoidance type it
    // has.
    if (s.obstacleAvoidanceQuality >= 0 && s.obstacleAvoidanceQuality <= 4)
        agent.setObstacleAvoidanceType(static_cast<engine::ObstacleAvoidanceType>(s.obstacleAvoidanceQuality));

    // A Companion that already has a follow target gets no wander destination, and a disabled
    // agent is given none either.
    if (agent.enabled() && !(s.behaviourKind == BehaviourKind::Companion && s.followTarget)) {
        switch (s.wanderType) {
        case WanderType::Destination:
            agent.autoBraking = false;
            agent.SetDestination(s.fixedDestination);
            s.CheckPath(s.fixedDestination);
            break;
        case WanderType::Waypoints:
            // Changing wanderType here does not enter the Stationary case below, since the switch
            // has already chosen its branch. No destination is set, so the creature stays where it
            // is.
            if (s.waypoints.empty()) {
                s.wanderType = WanderType::Stationary;
                agent.setStoppingDistance(s.waypointReachDistance);
            } else if (s.waypointMode == WaypointMode::Random) {
                // The upper bound is excluded, so the size of the list can be passed as it is and
                // the index stays valid: three waypoints give 0, 1 or 2.
                s.waypointIndex = engine::Random::Range(0, static_cast<int32_t>(s.waypoints.size()));
                agent.SetDestination(s.waypoints[static_cast<size_t>(s.waypointIndex)]);
                agent.autoBraking = false;
            } else {
                // The stored index may not fit the list and would then read outside it, so it
                // falls back to the first waypoint: index 5 with three waypoints becomes 0.
                if (s.waypointIndex < 0 || s.waypointIndex >= static_cast<int32_t>(s.waypoints.size()))
                    s.waypointIndex = 0;
                agent.setStoppingDistance(0.1f);
                agent.autoBraking = false;
                agent.SetDestination(s.waypoints[static_cast<size_t>(s.waypointIndex)]);
            }
            break;
        case WanderType::Stationary:
        case WanderType::Dynamic:
            agent.autoBraking = false;
            agent.SetDestination(s.startPosition);
            break;
        }
    }
    // InitializeState has already copied moveRun to moveRunBase, so both are written here to keep
    // them equal.
    if (leader && s.followTarget) s.moveRun = s.moveRunBase = 1;
    if (leader) s.avoidObstacles = 0;
}

// A component that is absent leaves its link empty, so code that uses these links has to test them
// first, as OnEnable and the death sequence do.
void CreatureAiSetup::LinkComponents() {
    CreatureAiSystem& s = *system;
    s.detection = GetComponent<CreatureDetection>();
    s.events = GetComponent<CreatureAiEvents>();
    s.behaviour = GetComponent<CreatureBehaviour>();
}

// Culling stays on only if something can report visibility. With cullingActive at 0 that is the
// main renderer, which gets a relay component; with 1 it is a set of two to four renderers that
// must be complete. Otherwise culling is switched off, and the intervals for alignment and path
// refresh are set in either case.
void CreatureAiSetup::SetupCulling() {
    CreatureAiSystem& s = *system;
    const bool leader = FollowsLeader(s.behaviourKind);
    if (s.visibilityCulling == 1) {
        if (s.cullingActive == 0 && s.mainRenderer) {
            if (!leader) {
                engine::GameObject* holder = s.mainRenderer->gameObject();
                if (s.cullingDelay == 0) holder->AddComponent<CullingRelay>();
                else if (s.cullingDelay == 1) holder->AddComponent<DelayedCullingRelay>();
                // The search covers the whole creature, inactive children included, so relays that
                // were already placed on it are linked along with the one just added.
                for (auto* relay : gameObject()->GetComponentsInChildren<CullingRelay>(true))
                    relay->relaySystem = system;
                for (auto* relay : gameObject()->GetComponentsInChildren<DelayedCullingRelay>(true))
                    relay->relaySystem = system;
            }
        } else if (s.cullingActive == 0) {
            s.visibilityCulling = 0;
        } else if (s.cullingActive == 1) {
            // cullingRendererCount is not the number itself: 0 requires two renderers, 1 requires
            // three and 2 requires four. One empty slot among those required turns culling off.
            bool complete = s.cullingRenderer1 && s.cullingRenderer2;
            if (s.cullingRendererCount == 1 || s.cullingRendererCount == 2) complete = complete && s.cullingRenderer3;
            if (s.cullingRendererCount == 2) complete = complete && s.cullingRenderer4;
            if (!complete) s.visibilityCulling = s.cullingActive = 0;
        }
    }
    // Tested after the branches above, because they may just have switched culling off. A creature
    // without culling starts with its AI state at 1, and so does one that follows a leader.
    if (s.visibilityCulling == 0) s.aiEnabledState = 1;
    // A higher quality means a shorter interval: 0, 1 and 2 give 0.3, 0.2 and 0.1. Other values
    // leave the stored interval alone; the path refresh below works the same way.
    if (s.alignQuality >= 0 && s.alignQuality <= 2)
        s.alignInterval = s.alignQuality == 0 ? 0.3f : s.alignQuality == 1 ? 0.2f : 0.1f;
    if (s.pathRefreshQuality >= 0 && s.pathRefreshQuality <= 2)
        s.pathRefreshInterval = s.pathRefreshQuality == 0 ? 0.6f : s.pathRefreshQuality == 1 ? 0.3f : 0.1f;
    if (leader) s.aiEnabledState = 1;
}

// The name and title are children of the bar prefab, so the bar is built even when only the name
// is wanted, while a title alone builds nothing. The parts are created and styled first and hidden
// at the end, because the lookups and settings need the finished object.
void CreatureAiSetup::BuildChildObjects() {
    CreatureAiSystem& s = *system;
    if (s.showHealthBar != 1 && s.showNameText != 1) return;
    if (!s.healthBarPrefab)
        s.healthBarPrefab = engine::Resources::Load<engine::Prefab>(CreatureTexts::HealthBarResource);
    if (!s.healthBarPrefab) {
        engine::Debug::LogError(std::string(CreatureTexts::MissingHealthBarLogStart) + gameObject()->name() +
                                std::string(CreatureTexts::MissingHealthBarLogEnd));
        return;
    }
    engine::GameObject* bar =
        engine::Instantiate(s.healthBarPrefab, engine::Vector3::zero(), engine::Quaternion::identity());
    if (!bar) return;
    s.healthBarObject = bar;
    engine::GameObject* holder =
        engine::GameObject::Create(std::string(CreatureTexts::HealthBarHolderName), transform());
    holder->transform()->setLocalPosition(engine::Vector3::zero());
    // With false the bar keeps its local values instead of its world position, and the next line
    // then sets its offset from the holder at the creature's pivot.
    bar->transform()->SetParent(holder->transform(), false);
    bar->transform()->setLocalPosition(s.healthBarVector1);

    WorldHealthBar* worldBar = bar->AddComponent<WorldHealthBar>();
    s.healthBar = worldBar;
    auto* canvas = bar->GetComponent<engine::Canvas>();
    worldBar->barCanvas = canvas;
    worldBar->owner = system;
    bar->setName(std::string(CreatureTexts::HealthBarResource));

    // Each lookup depends on the one before it. A prefab that lacks the frame or the fill yields
    // null pointers, and only the styling of that part is skipped.
    engine::Transform* frame = bar->transform()->Find(CreatureTexts::HealthBarFrameChild);
    engine::Image* frameImage = frame ? frame->gameObject()->GetComponent<engine::Image>() : nullptr;
    engine::Transform* fill = frame ? frame->Find(CreatureTexts::HealthBarFillChild) : nullptr;
    engine::Image* fillImage = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (frame) frame->setLocalScale(s.healthBarVector3);
    if (frameImage) frameImage->color = s.healthBarColor2;
    if (fillImage) fillImage->color = s.healthBarColor1;
    s.healthBarBehaviour = canvas;

    // The canvas must remain for the texts, so when no bar is wanted only the frame image and the
    // fill are hidden, not the whole object.
    if (s.behaviourKind == BehaviourKind::Follower || s.showHealthBar == 0) {
        if (frameImage) frameImage->setEnabled(false);
        if (fill) fill->gameObject()->SetActive(false);
    }
    if (s.useHealthBarSprites == 1 && s.healthBarFillSprite && s.healthBarBackgroundSprite) {
        if (frameImage) frameImage->sprite = s.healthBarBackgroundSprite;
        if (fillImage) fillImage->sprite = s.healthBarFillSprite;
    }

    if (s.showNameText == 1) {
        engine::Transform* nameChild = bar->transform()->Find(CreatureTexts::NameTextChild);
        if (engine::Text* name = nameChild ? nameChild->gameObject()->GetComponent<engine::Text>() : nullptr) {
            s.healthBarNameText = name;
            ApplyShadow(name, s);
            if (s.appendTitleToName == 1) {
                // The name is joined to the title with the marker, then every marker is replaced,
                // including any already in the name or title. creatureName and healthBarVector4
                // are changed in place, so a second run would append the title again and raise the
                // text by another 0.25.
                s.creatureName = s.creatureName + std::string(CreatureTexts::TitleMarker) + s.creatureTitle;
                ReplaceAll(s.creatureName, CreatureTexts::TitleMarker, CreatureTexts::TitleSeparator);
                s.healthBarVector4.y += 0.25f;
                if (s.nameShadow == 1) name->lineSpacing = s.nameLineSpacing;
            }
            // The text is a child of the bar, so the bar's own height is taken off: a name height
            // of 2.25 with the bar at 2 gives a local 0.25. Only y is corrected this way.
            name->transform()->setLocalPosition(
                {s.healthBarVector4.x, s.healthBarVector4.y - s.healthBarVector1.y, s.healthBarVector4.z});
            name->setText(s.creatureName);
            name->fontSize = s.nameFontSize;
            name->color = s.healthBarColor3;
            if (s.useNameFont == 1) name->font = s.nameFont;
        }
    }
    if (s.showTitleText == 1) {
        engine::Transform* titleChild = bar->transform()->Find(CreatureTexts::TitleTextChild);
        if (engine::Text* title = titleChild ? titleChild->gameObject()->GetComponent<engine::Text>() : nullptr) {
            s.healthBarTitleText = title;
            title->setText(std::string(CreatureTexts::TitlePrefix) + std::to_string(s.titleNumber));
            title->color = s.healthBarColor4;
            title->transform()->setLocalPosition(s.healthBarVector5);
            if (s.useTitleFont == 1) title->font = s.titleFont;
            ApplyShadow(title, s);
        }
    }

    // A creature that follows a leader shows its bar from the start. Others begin with the canvas
    // off and the individual parts inactive, so both have to be switched on again before anything
    // appears.
    if (FollowsLeader(s.behaviourKind)) {
        s.SetHealthBarVisible(true);
        return;
    }
    if (s.healthBarBehaviour) s.healthBarBehaviour->setEnabled(false);
    if (s.showHealthBar == 0 && frame) frame->gameObject()->SetActive(false);
    if (s.showNameText == 1 && s.healthBarNameText) s.healthBarNameText->gameObject()->SetActive(false);
    if (s.showTitleText == 1 && s.healthBarTitleText) s.healthBarTitleText->gameObject()->SetActive(false);
}

// Runs in full once for all creatures, since the shared object is static. It is stored only after
// both resources were instantiated, so after a failure the next creature tries again.
void CreatureAiSetup::SetupCombatText() {
    if (CreatureAiSystem::sharedCombatTextObject) return;
    const auto make = [](std::string_view resource) -> engine::GameObject* {
        auto prefab = engine::Resources::Load<engine::Prefab>(resource);
        if (!prefab) {
            engine::Debug::LogError(std::string(CreatureTexts::MissingCombatTextLog) + std::string(resource));
            return nullptr;
        }
        engine::GameObject* made = engine::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
        if (made) made->setName(std::string(resource));
        return made;
    };
    if (!make(CreatureTexts::CombatTextCanvasResource)) return;
    engine::GameObject* root = make(CreatureTexts::CombatTextRootResource);
    if (!root) return;
    CreatureAiSystem::sharedCombatTextObject = root;
    // The manager is looked up only after both objects exist, and it has its textCanvas before
    // Start is called directly.
    if (CombatTextManager* manager = CombatTextManager::Instance.get()) {
        manager->textCanvas = root;
        manager->Start();
    }
}

void CreatureAiSetup::SetupAnimator() {
    CreatureAiSystem& s = *system;
    s.animator = GetComponent<engine::Animator>();
    engine::Animator* animator = s.animator.get();
    if (animator && animator->layerCount() > 1) animator->SetLayerWeight(1, 1.f);
    // This point and the faction lists do not need an Animator, so they are set before the check
    // that returns without one.
    s.lookAheadPoint = transform()->position() + transform()->forward();
    BuildFactionLists();
    if (!animator) return;
    const bool melee = s.attackType == AttackType::Melee;
    if (melee) animator->SetFloat(CreatureTexts::SwitchSpeedParam, s.reverseSwitchToMelee ? -1.f : 1.f);
    else if (s.attackType == AttackType::Ranged)
        animator->SetFloat(CreatureTexts::SwitchSpeedParam, s.reverseSwitchToRanged ? -1.f : 1.f);
    if (s.resumeDelayed == 0 || s.resumeDelayed == 1)
        animator->SetBool(CreatureTexts::ResumeDelayParam, s.resumeDelayed == 1);
    animator->SetBool(CreatureTexts::HitReactionParam, s.hitReactionsEnabled == 1);
    if (s.movementMode == 0) {
        // Root motion moves the body through the Animator, so the agent's own speed is set to 0 to
        // keep the two from moving it together.
        if (s.agent) s.agent->setSpeed(0.f);
        animator->applyRootMotion = true;
        if (s.rootMotionPhysics == 1) animator->updateMode = engine::AnimatorUpdateMode::AnimatePhysics;
    } else {
        animator->applyRootMotion = false;
    }
    if (animator->layerCount() > 1) animator->SetLayerWeight(1, 1.f);
    // The resume delay holds only if every attack type the creature can use has both of its clips:
    // a distance-switching creature needs all four, a Melee one just movementClipC and
    // movementClipB. Otherwise the Animator parameter set above is cleared again, while
    // resumeDelayed itself stays 1.
    if (s.resumeDelayed == 1) {
        const bool usesMelee = s.switchAttackTypeByDistance == 1 || (s.switchAttackTypeByDistance == 0 && melee);
        const bool usesRanged = s.switchAttackTypeByDistance == 1 ||
                                (s.switchAttackTypeByDistance == 0 && s.attackType == AttackType::Ranged);
        const bool meleePair = s.movementClipC && s.movementClipB;
        const bool rangedPair = s.movementClipD && s.movementClipE;
        if ((usesMelee && !meleePair) || (usesRanged && !rangedPair))
            animator->SetBool(CreatureTexts::ResumeDelayParam, false);
    }
    // The added 1 makes up for the excluded upper bound: with three idle animations the index is
    // 1, 2 or 3.
    animator->SetInteger(CreatureTexts::IdleIndexParam, engine::Random::Range(1, s.idleAnimationCount + 1));
}

// Splits the rows into two parallel lists in which the same index means the same row, so they must
// grow together. Nothing is cleared first; a second call would double the entries.
void CreatureAiSetup::BuildFactionLists() {
    CreatureAiSystem& s = *system;
    for (const FactionRelation& row : s.factionRelations) {
        s.factionRelationIds.push_back(row.faction);
        s.factionRelationValues.push_back(row.relation);
    }
}

void CreatureAiSetup::SetupAudio() {
    CreatureAiSystem& s = *system;
    // Looked up before the second source is added. On an object without a source, a later lookup
    // would find the new one and both links would share it.
    s.audioSourceA = GetComponent<engine::AudioSource>();
    engine::AudioSource* second = gameObject()->AddComponent<engine::AudioSource>();
    s.audioSourceB = second;
    // Copying the distance settings makes both sources fade alike; without a first source the
    // second keeps its defaults.
    if (engine::AudioSource* first = s.audioSourceA.get()) {
        second->setSpatialBlend(first->spatialBlend());
        second->setMinDistance(first->minDistance());
        second->setMaxDistance(first->maxDistance());
        second->setRolloffMode(first->rolloffMode());
    }
}

// The searches include this object and inactive children. That is why the creature's own collider
// has to be switched on again afterwards, while a body on this object stays kinematic.
void CreatureAiSetup::DisableRagdoll() {
    for (auto* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) body->isKinematic = true;
    for (auto* collider : gameObject()->GetComponentsInChildren<engine::Collider>(true)) collider->setEnabled(false);
    if (auto* own = GetComponent<engine::Collider>()) own->setEnabled(true);
}

} // namespace lh::creatures
