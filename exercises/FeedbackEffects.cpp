// The feedback overlay and its effect pairs.
#include "exercises/FeedbackEffects.h"

#include "exercises/SoundManager.h"

namespace lh {

// Plays a sound and shows the overlay for a timed run through a coroutine, and starts particle
// effects in pairs. PlayAfter launches PlayRoutine, which drives the Animator fetched in Awake.
void FeedbackEffects::Awake() { Animator = GetComponent<engine::Animator>(); }

void FeedbackEffects::PlayAfter(float seconds) { StartCoroutine(PlayRoutine(seconds)); }

engine::Coroutine FeedbackEffects::PlayRoutine(float seconds) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(Clip);
    if (engine::GameObject* overlay = Overlay.get()) overlay->SetActive(true);
    if (engine::Animator* animator = Animator.get()) animator->Play(FeedbackShowState);
    // A run of 2 seconds starts the hide animation at 2.0 and switches the overlay off at 2.3;
    // switching it off sooner would cut the animation short.
    co_await engine::WaitForSeconds{seconds};
    if (engine::Animator* animator = Animator.get()) animator->Play(FeedbackHideState);
    co_await engine::WaitForSeconds{HideSeconds};
    if (engine::GameObject* overlay = Overlay.get()) overlay->SetActive(false);
}

void FeedbackEffects::PlayPairA() {
    // Passing true plays child particle systems too.
    if (engine::ParticleSystem* effect = EffectA2.get()) effect->Play(true);
    if (engine::ParticleSystem* effect = EffectA1.get()) effect->Play(true);
}

void FeedbackEffects::PlayPairB() {
    if (engine::ParticleSystem* effect = EffectB2.get()) effect->Play(true);
    if (engine::ParticleSystem* effect = EffectB1.get()) effect->Play(true);
}

} // namespace lh
