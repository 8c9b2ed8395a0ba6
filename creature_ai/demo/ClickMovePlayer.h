// The demonstration's click-to-move player: walks to clicked points, targets and attacks creatures,
// and takes their hits through its hit relay.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/LayerMask.h"
#include "platform/runtime/Coroutine.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class CanvasGroup;
class Image;
class NavMeshAgent;
class Prefab;
struct RaycastHit;
class Renderer;
class Text;
class Transform;
} // namespace engine

namespace lh::creatures {

class CreatureAiSystem;
class CreatureHitRelay;

class ClickMovePlayer : public engine::MonoBehaviour {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

    static constexpr float RepathSeconds = 1.f;
    static constexpr float DropTargetDistance = 3.5f; // a ground click nearer the target keeps it
    static constexpr float LongPressSeconds = 1.f;
    static constexpr float RegenSeconds = 1.f;
    static constexpr float ClickRayLength = 1000.f;
    static constexpr int32_t SwingDeathForce = 300;
    static constexpr float HitFlash = 0.75f;
    static constexpr float FlashSeconds = 0.1f;
    static constexpr float PanelFadeDelay = 2.f;
    static constexpr float PanelFadeSeconds = 1.f;
    static constexpr float ShakeSeconds = 0.32f;
    static constexpr float ShakeMagnitude = 0.35f;
    static constexpr std::string_view MissingResourceLog = "Demo player: a resource is missing or not a prefab: ";

    engine::LayerMask clickMask{2};
    engine::Ref<engine::Camera> playerCamera;
    float moveStoppingDistance = 1.f;
    float attackRange = 2.f;
    float turnSpeed = 10.f; // radians per second
    float attackInterval = 1.f;
    int32_t minDamage = 5;
    int32_t maxDamage = 10; // exclusive
    int32_t critChance = 15;
    float critMultiplier = 2.5f;
    std::string enemyTag;
    int32_t regenAmount = 1;
    std::shared_ptr<engine::Prefab> hitEffectPrefab;
    std::shared_ptr<engine::Prefab> clickMarkerPrefab;
    int32_t highlightMode = 0; // 0 a marker under the target, 1 the creature's outline
    engine::Color highlightColor{1.f, 0.f, 0.f, 1.f};
    int32_t skipCameraShake = 0;
    Clips miscSounds, attackSounds, hitSounds, criticalSounds, hurtSounds;
    engine::Ref<CreatureAiSystem> targetCreature;
    engine::CoroutineHandle panelFade;
    engine::Ref<engine::GameObject> targetPanel;
    engine::Ref<engine::CanvasGroup> targetPanelGroup;
    engine::Ref<engine::Text> targetNameText;
    engine::Ref<engine::Image> targetHealthFill;
    int32_t lastDamage = 5;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> targetTransform;
    float attackTimer = 0.f;
    float repathTimer = 0.f;
    engine::Ref<engine::AudioSource> audioSource;
    bool markerSpawned = false;
    engine::Vector3 moveTarget;
    float clickTimer = 0.f;
    float holdTimer = 0.f;
    float regenTimer = 0.f;
    float clickInterval = 0.09f;
    engine::Ref<engine::GameObject> targetMarker;
    engine::Ref<engine::Renderer> ownRenderer;
    engine::Ref<CreatureHitRelay> hitRelay;

    void Start() override;
    void Update() override;

    // The moment the swing lands, reached by name from the attack clip: hurts the target within
    // attackRange (straight-line), maybe critically.
    void LandSwing();
    // The player was hit (from its CreatureHitRelay).
    void OnHit(int32_t damage);
    // A hit reaction only while standing still; reached by name from the assets.
    void PlayHitReaction();
    void ApplyAttackSpeed();
    void PlayMiscSound();
    void PlayAttackSound();
    void PlayHitSound();
    void PlayCriticalSound();
    void PlayHurtSound();
    void ShowTargetPanel();
    void StopPanelFade();
    bool RollCritical() const;
    engine::Coroutine FadeTargetPanel(float delay, float duration);
    engine::Coroutine FadeHitFlash(engine::Ref<engine::Renderer> renderer);

private:
    // The first clip playing on layer 0 is the attack; a layer playing no clip is not attacking.
    bool AttackClipPlaying() const;
    void HandleClick(const engine::RaycastHit& hit);
    void Engage(engine::Transform* target, const engine::Vector3& point);
    void ShowClickMarker(const engine::Vector3& point);
    void SetOutline(engine::Transform* target, bool on) const;
    void StartPanelFade();
};

} // namespace lh::creatures
