/*
 * Runs a player that is steered with the mouse: Update reads input and advances the timers, and
 * HandleClick turns a ray hit into a move, a new target or a dropped one. targetTransform is the
 * shared state that decides between walking and fighting. While it is set, Update chases and faces
 * it and triggers the attack animation, but the damage is dealt separately, in LandSwing. Hits on
 * the player arrive through OnHit; the health they lower lives in the hit relay, where Update
 * refills it. Start gathers the component references and builds the panel and marker that the
 * other methods use.
 */
#include "creature_ai/demo/ClickMovePlayer.h"

#include <optional>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "creature_ai/demo/DemoPlayer.h"
#include "creature_ai/demo/DemoSounds.h"
#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/events_and_effects/CameraShake.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

namespace {

// A missing resource gives a warning and null instead of stopping, so Start can carry on without
// that piece.
engine::GameObject* InstantiateResource(std::string_view name, const engine::Quaternion& rotation) {
    auto prefab = engine::Resources::Load<engine::Prefab>(name);
    if (!prefab) {
        engine::Debug::LogWarning(std::string(ClickMovePlayer::MissingResourceLog) + std::string(name));
        return nullptr;
    }
    return engine::Instantiate(prefab, engine::Vector3::zero(), rotation);
}

// Null covers two cases: no object has that name, or the object found has no T.
template <class T> T* SceneComponent(std::string_view objectName) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    return go ? go->GetComponent<T>() : nullptr;
}

// Tolerates a null renderer, which FadeHitFlash relies on if its reference comes back empty in the
// middle of a fade.
void SetMaterialFloat(engine::Renderer* renderer, std::string_view property, float value) {
    if (!renderer) return;
    if (auto material = renderer->material()) material->SetFloat(property, value);
}

} // namespace

void ClickMovePlayer::Start() {
    ownRenderer = GetComponentInChildren<engine::Renderer>();
    hitRelay = GetComponent<CreatureHitRelay>();
    agent = GetComponent<engine::NavMeshAgent>();
    animator = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();

    ApplyAttackSpeed();

    if (engine::GameObject* panel =
            InstantiateResource(CreatureTexts::TargetPanelResource, engine::Quaternion::identity())) {
        targetPanel = panel;
        targetPanelGroup = panel->GetComponentInChildren<engine::CanvasGroup>();
        // The two lookups search by object name rather than through the panel, and they run before
        // the panel is hidden below.
        targetNameText = SceneComponent<engine::Text>(CreatureTexts::TargetNameObjectName);
        targetHealthFill = SceneComponent<engine::Image>(CreatureTexts::TargetHealthObjectName);
        panel->SetActive(false);
    }

    if (engine::GameObject* marker = InstantiateResource(
            CreatureTexts::TargetMarkerResource, engine::Quaternion::AngleAxis(90.f, engine::Vector3::right()))) {
        targetMarker = marker;
        // The marker takes its colour once, here. A later change of highlightColor reaches the
        // outline, since SetOutline reads it on each switch-on, but not this marker.
        if (auto* renderer = marker->GetComponent<engine::Renderer>())
            if (auto material = renderer->material()) material->setColor(highlightColor);
        marker->SetActive(false);
    }

    InstantiateResource(CreatureTexts::DemoUiResource, engine::Quaternion::identity());

    // The flag is inverted: 0 means the shake object is wanted. With any other value nothing is
    // created here, which is why LandSwing checks CameraShake::Instance before using it.
    if (skipCameraShake == 0) {
        InstantiateResource(CreatureTexts::CameraShakeResource, engine::Quaternion::identity());
        if (CameraShake* shake = CameraShake::Instance.get()) {
            if (playerCamera) shake->shakeTarget = playerCamera->transform();
            shake->gameObject()->setName(std::string(CreatureTexts::CameraShakeResource));
        }
    }
}

void ClickMovePlayer::ApplyAttackSpeed() {
    if (!animator) return;
    // Passes attacks per second, rounded to two decimals: an attackInterval of 1.5 gives 100 / 1.5
    // = 66.67, rounded to 67, so the parameter becomes 0.67. Update reads attackInterval directly,
    // so call this again after changing it or the animation keeps its old rate.
    animator->SetFloat(DemoTexts::AttackSpeedParam, engine::Mathf::Round(100.f / attackInterval) / 100.f);
}

// Recognises the attack by comparing the clip's name with the trigger's text, so renaming either
// one alone makes this return false. Update uses it to ignore right clicks and hold back click
// rays during a swing.
bool ClickMovePlayer::AttackClipPlaying() const {
    if (!animator) return false;
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    return !clips.empty() && clips.front().clip && clips.front().clip->name() == CreatureTexts::AttackTrigger;
}

void ClickMovePlayer::Update() {
    const float dt = engine::Time::deltaTime();
    engine::NavMeshAgent* nav = agent.get();
    engine::Transform* self = transform();

    // 1. The walk blend follows the agent's speed.
    if (animator && nav) {
        // An agent with a speed of 0 would divide by zero, so it counts as standing still.
        const float ratio = nav->speed() > 0.f ? nav->velocity().magnitude() / nav->speed() : 0.f;
        // The offset puts standing still at -0.4 and full speed at 0.6; the last two arguments
        // damp the change over 0.05 seconds, so the blend does not jump.
        animator->SetFloat(CreatureTexts::SpeedParam, ratio - 0.4f, 0.05f, dt);
    }

    // 2. Chase the target, and face and attack it once in reach.
    if (engine::Transform* target = targetTransform.get(); target && nav) {
        repathTimer += dt;
        // A moving target is followed by asking for a new path once per RepathSeconds rather than
        // each frame. Engage sets the timer to the limit, so a new target is picked up in the next
        // chase step.
        if (repathTimer >= RepathSeconds) {
            nav->SetDestination(target->position());
            repathTimer = 0.f;
        }
        // While a path is still being computed the remaining distance does not yet describe it, so
        // pathPending is tested first. The stopping distance is attackRange here, set by
        // HandleClick when the enemy was clicked.
        if (!nav->pathPending() && nav->remainingDistance() <= nav->stoppingDistance()) {
            // In reach this method turns the player itself, so the agent must stop steering the
            // rotation or the two would compete. The else branch hands it back once the target
            // moves out of reach.
            nav->updateRotation = false;
            engine::Vector3 toTarget = target->position() - self->position();
            // Dropping the height difference keeps the player upright when the target stands
            // higher or lower.
            toTarget.y = 0.f;
            // The turn is limited per frame: a turnSpeed of 10 at 0.02 seconds allows 0.2 radians,
            // about 11 degrees.
            const engine::Vector3 facing =
                engine::Vector3::RotateTowards(self->forward(), toTarget, turnSpeed * dt, 0.f);
            if (facing.sqrMagnitude() > 0.f) self->setRotation(engine::Quaternion::LookRotation(facing));
            // The timer advances only in reach and is not cleared when the target steps away, so
            // time already waited still counts on its return.
            attackTimer += dt;
            if (attackTimer >= attackInterval) {
                PlayAttackSound();
                if (animator) animator->SetTrigger(CreatureTexts::AttackTrigger);
                attackTimer = 0.f;
            }
        } else {
            nav->updateRotation = true;
        }
    }

    // 3. The right button makes the next attack in reach come at once.
    if (engine::Input::GetMouseButtonDown(1) && !AttackClipPlaying()) attackTimer = attackInterval;

    // 4. Click rays while the left button is held.
    if (engine::Input::GetMouseButton(0)) {
        clickTimer += dt;
        holdTimer += dt;
        // Holding the button casts again at intervals: with 0.05 second frames and a clickInterval
        // of 0.09, the second frame reaches 0.10 and casts.
        if (clickTimer >= clickInterval && !AttackClipPlaying()) {
            engine::RaycastHit hit;
            bool found = false;
            if (playerCamera) {
                const engine::InputVector3 mouse = engine::Input::mousePosition();
                found = engine::Physics::Raycast(playerCamera->ScreenPointToRay({mouse.x, mouse.y, 0.f}), hit,
                                                 ClickRayLength, clickMask.value);
            }
            // The timer restarts even if the ray hit nothing, so a miss also waits a full interval
            // before the next cast.
            clickTimer = 0.f;
            if (found) HandleClick(hit);
        }
    }

    // 5. Escape lets go of the target in outline mode.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && highlightMode == 1 && targetTransform) {
        // The outline must be switched off while targetTransform still points at the creature;
        // clearing it first would leave the outline on.
        SetOutline(targetTransform.get(), false);
        StartPanelFade();
        // Making the player's own position the destination ends the chase where it stands.
        if (nav) nav->SetDestination(self->position());
        targetTransform = nullptr;
    }

    // 6. The end of a press: a long one marks where it went.
    if (engine::Input::GetMouseButtonUp(0)) {
        // moveTarget is the last ground point accepted by HandleClick, so after a long drag the
        // marker appears at the final destination, not at the point first clicked.
        if (clickMarkerPrefab && holdTimer > LongPressSeconds)
            PrefabPool::SpawnWithLifetime(clickMarkerPrefab, moveTarget + engine::Vector3{0.f, 0.5f, 0.f},
                                          engine::Quaternion::identity(), 1.f);
        if (nav) nav->updateRotation = true;
        // ShowClickMarker places one marker per press; clearing the flag here allows the next
        // press its own.
        markerSpawned = false;
        holdTimer = 0.f;
        if (!targetTransform && highlightMode == 0 && targetMarker) targetMarker->SetActive(false);
    }

    // 7. Regeneration; at full health the timer runs on, so the first tick after a hit comes at once.
    regenTimer += dt;
    if (regenTimer >= RegenSeconds && hitRelay && hitRelay->health < hitRelay->maxHealth) {
        hitRelay->health += regenAmount;
        if (DemoPlayer* display = DemoPlayer::Instance.get()) display->UpdateHealthBar();
        regenTimer = 0.f;
    }
}

// Sorts a hit into three cases: an enemy to engage, a ground point while a target is held, and a
// plain move. It can run many times during one press, so repeated hits on the same thing must do
// no harm.
void ClickMovePlayer::HandleClick(const engine::RaycastHit& hit) {
    engine::NavMeshAgent* nav = agent.get();
    engine::Transform* hitTransform = hit.transform();
    engine::GameObject* hitObject = hit.collider() ? hit.collider()->gameObject() : nullptr;
    const bool enemy = hitObject && hitObject->CompareTag(enemyTag);

    if (enemy) {
        // Engage refills attackTimer, so letting repeated hits on the current target through would
        // bring the next attack forward each time.
        if (targetTransform && hitTransform == targetTransform.get()) return;
        if (animator) animator->ResetTrigger(CreatureTexts::HitTrigger);
        if (nav) {
            nav->updateRotation = false;
            nav->setStoppingDistance(attackRange);
        }
        // The previous creature's outline has to go off before Engage replaces targetTransform.
        // Marker mode needs no such step, because the single marker is moved to the new target.
        if (highlightMode == 1 && targetTransform) SetOutline(targetTransform.get(), false);
        Engage(hitTransform, hit.point);
        return;
    }

    if (engine::Transform* target = targetTransform.get()) {
        // With DropTargetDistance at 3.5, a ground hit 3 units from the target is ignored and the
        // fight goes on; one 4 units away drops the target and moves the player.
        if (engine::Vector3::Distance(hit.point, target->position()) <= DropTargetDistance) return;
        ShowClickMarker(hit.point);
        if (targetPanelGroup && targetPanelGroup->alpha() == 1.f)
            panelFade = StartCoroutine(FadeTargetPanel(PanelFadeDelay, PanelFadeSeconds));
        if (animator) animator->ResetTrigger(CreatureTexts::HitTrigger);
        if (highlightMode == 1) SetOutline(target, false);
        targetTransform = nullptr;
        moveTarget = hit.point;
        if (nav) {
            nav->updateRotation = true;
            // Engaging had set the stopping distance to attackRange; without this the player would
            // halt that far from a clicked point.
            nav->setStoppingDistance(moveStoppingDistance);
            nav->SetDestination(hit.point);
        }
        return;
    }

    ShowClickMarker(hit.point);
    moveTarget = hit.point;
    if (!nav) return;
    nav->updateRotation = true;
    nav->setStoppingDistance(moveStoppingDistance);
    // A point too close is not walked to: with a moveStoppingDistance of 1, only hits more than 2
    // units away set a new destination. The marker and moveTarget are updated either way.
    if (engine::Vector3::Distance(transform()->position(), hit.point) > moveStoppingDistance + 1.f)
        nav->SetDestination(hit.point);
}

// Expects a non-null target and an outline already removed from the old one. Both timers start at
// their limits, so the first repath and the first attack in reach come without waiting.
void ClickMovePlayer::Engage(engine::Transform* target, const engine::Vector3& point) {
    targetTransform = target;
    if (highlightMode == 1) SetOutline(target, true);
    if (agent) agent->SetDestination(point);
    attackTimer = attackInterval;
    repathTimer = RepathSeconds;
    if (highlightMode == 0 && targetMarker) {
        targetMarker->transform()->SetParent(target);
        targetMarker->transform()->setLocalPosition({0.f, 0.25f, 0.f});
        targetMarker->SetActive(true);
    }
    // This has to be set before ShowTargetPanel, which reads the name and health from
    // targetCreature.
    targetCreature = target->GetComponent<CreatureAiSystem>();
    ShowTargetPanel();
    // A fade begun for the previous target would otherwise go on and hide the panel just shown.
    StopPanelFade();
}

void ClickMovePlayer::ShowClickMarker(const engine::Vector3& point) {
    if (markerSpawned || !clickMarkerPrefab) return;
    PrefabPool::SpawnWithLifetime(clickMarkerPrefab, point + engine::Vector3{0.f, 0.5f, 0.f},
                                  engine::Quaternion::identity(), 2.f);
    markerSpawned = true;
}

// A target without a creature record or without its main renderer has no outline to switch.
void ClickMovePlayer::SetOutline(engine::Transform* target, bool on) const {
    auto* creature = target ? target->GetComponent<CreatureAiSystem>() : nullptr;
    engine::Renderer* renderer = creature ? creature->mainRenderer.get() : nullptr;
    auto material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    if (on) {
        material->SetColor(DemoTexts::OutlineColorProperty, highlightColor);
        material->SetInt(DemoTexts::OutlineToggleProperty, 1);
        material->SetFloat(DemoTexts::OutlineWidthProperty, 0.1f);
    } else {
        material->SetInt(DemoTexts::OutlineToggleProperty, 0);
    }
}

void ClickMovePlayer::StopPanelFade() {
    if (panelFade) StopCoroutine(panelFade);
}

void ClickMovePlayer::StartPanelFade() {
    StopPanelFade();
    panelFade = StartCoroutine(FadeTargetPanel(PanelFadeDelay, PanelFadeSeconds));
}

bool ClickMovePlayer::RollCritical() const {
    // The roll is a whole number from 0 to 100 and the comparison is inclusive, so a critChance of
    // 15 succeeds on rolls 0 to 15.
    const int32_t roll = engine::Mathf::RoundToInt(engine::Random::Range(0.f, 1.f) * 100.f);
    return critChance >= roll;
}

void ClickMovePlayer::LandSwing() {
    engine::Transform* target = targetTransform.get();
    // Distance is checked again here because the target may have moved away, or been dropped,
    // since the attack was triggered; the swing then does nothing.
    if (!target || engine::Vector3::Distance(transform()->position(), target->position()) > attackRange) return;

    // The upper bound is exclusive, so the defaults roll 5 to 9. A critical then multiplies and
    // rounds: 6 at 2.5 becomes 15.
    lastDamage = engine::Random::Range(minDamage, maxDamage);
    const bool critical = RollCritical();
    if (critical) {
        lastDamage = engine::Mathf::RoundToInt(static_cast<float>(lastDamage) * critMultiplier);
        if (CameraShake* shake = CameraShake::Instance.get()) shake->Shake(ShakeSeconds, ShakeMagnitude);
        PlayCriticalSound();
    } else {
        PlayHitSound();
    }
    if (CombatTextManager* texts = CombatTextManager::Instance.get())
        texts->CreateCombatTextAtPosition(lastDamage, target->position(), critical, false, false);

    auto* creature = target->GetComponent<CreatureAiSystem>();
    if (creature) creature->Damage(lastDamage, std::nullopt, transform(), SwingDeathForce, false);
    if (engine::Renderer* renderer = creature ? creature->mainRenderer.get() : nullptr) {
        SetMaterialFloat(renderer, DemoTexts::FlashProperty, HitFlash);
        StartCoroutine(FadeHitFlash(renderer));
    }
    // Refreshed after Damage, so the bar is filled from the creature's health following the blow.
    ShowTargetPanel();
    if (hitEffectPrefab)
        PrefabPool::SpawnWithLifetime(hitEffectPrefab,
                                      target->position() + engine::Vector3{0.f, target->localScale().y * 0.5f, 0.f},
                                      engine::Quaternion::identity(), 1.f);

    // The dead flag is read after Damage so that a killing blow is noticed at once. A target
    // without a creature record cannot be seen to die and stays targeted.
    if (!creature || !creature->dead) {
        PlayHitSound();
        return;
    }
    StartPanelFade();
    // As with Escape, the outline goes off before the reference to the target is cleared.
    if (highlightMode == 1) SetOutline(target, false);
    targetTransform = nullptr;
    if (highlightMode == 0 && targetMarker) targetMarker->SetActive(false);
}

// The amount is not needed, because CreatureHitRelay::Damage has already lowered health before
// calling this.
void ClickMovePlayer::OnHit(int32_t /*damage*/) {
    PlayHurtSound();
    PlayHitReaction();
    if (engine::Renderer* renderer = ownRenderer.get()) {
        SetMaterialFloat(renderer, DemoTexts::FlashProperty, HitFlash);
        StartCoroutine(FadeHitFlash(renderer));
    }
    if (DemoPlayer* display = DemoPlayer::Instance.get()) display->UpdateHealthBar();
}

void ClickMovePlayer::PlayHitReaction() {
    // Even slight movement suppresses the reaction, since the speed must be exactly zero.
    if (agent && animator && agent->velocity().magnitude() == 0.f) animator->SetTrigger(CreatureTexts::HitTrigger);
}

void ClickMovePlayer::PlayMiscSound() { PlayRandomClip(audioSource.get(), miscSounds); }
void ClickMovePlayer::PlayAttackSound() { PlayRandomClip(audioSource.get(), attackSounds); }
void ClickMovePlayer::PlayHitSound() { PlayRandomClip(audioSource.get(), hitSounds); }
void ClickMovePlayer::PlayCriticalSound() { PlayRandomClip(audioSource.get(), criticalSounds); }
void ClickMovePlayer::PlayHurtSound() { PlayRandomClip(audioSource.get(), hurtSounds); }

void ClickMovePlayer::ShowTargetPanel() {
    if (targetPanelGroup) targetPanelGroup->setAlpha(1.f);
    if (targetPanel) targetPanel->SetActive(true);
    CreatureAiSystem* creature = targetCreature.get();
    if (!creature) return;
    if (targetNameText) targetNameText->setText(creature->creatureName);
    // The cast makes this a fraction: 30 of 120 gives 0.25, where integer division would give 0. A
    // maxHealth of zero or less shows an empty bar.
    if (targetHealthFill)
        targetHealthFill->setFillAmount(creature->maxHealth > 0 ? static_cast<float>(creature->health) /
                                                                      static_cast<float>(creature->maxHealth)
                                                                : 0.f);
}

engine::Coroutine ClickMovePlayer::FadeTargetPanel(float delay, float duration) {
    co_await engine::WaitForSeconds{delay};
    float elapsed = 0.f;
    while (elapsed / duration < 1.f) {
        elapsed += engine::Time::deltaTime();
        const float t = engine::Mathf::Clamp01(elapsed / duration);
        if (targetPanelGroup) targetPanelGroup->setAlpha(1.f - t);
        co_await engine::NextFrame{};
    }
    if (targetPanel) targetPanel->SetActive(false);
    // Alpha returns to 1 once the panel is inactive; HandleClick takes exactly 1 as its condition
    // for starting a fade.
    if (targetPanelGroup) targetPanelGroup->setAlpha(1.f);
}

// Lowers the flash from HitFlash to zero: halfway through, at 0.05 of 0.1 seconds, it is 0.375.
// The clamp makes the last write exactly 0 even if a long frame overshoots. Callers set the full
// value first.
engine::Coroutine ClickMovePlayer::FadeHitFlash(engine::Ref<engine::Renderer> renderer) {
    float elapsed = 0.f;
    while (elapsed / FlashSeconds < 1.f) {
        elapsed += engine::Time::deltaTime();
        const float t = engine::Mathf::Clamp01(elapsed / FlashSeconds);
        SetMaterialFloat(renderer.get(), DemoTexts::FlashProperty, HitFlash - HitFlash * t);
        co_await engine::NextFrame{};
    }
}

} // namespace lh::creatures
