// The celebrating character.
#include "exercises/CharacterAnimHelper.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void CharacterAnimHelper::Awake() {
    Animator = GetComponent<engine::Animator>();
    // Only the celebrating look is switched off here; the normal look keeps its state from the
    // scene until the first celebration.
    if (engine::Behaviour* look = CelebrateLook.get()) look->setEnabled(false);
}

// Sets the two looks to opposite states, so one replaces the other; a look that is not assigned is
// skipped.
void CharacterAnimHelper::SetLooks(bool celebrating) {
    if (engine::Behaviour* look = NormalLook.get()) look->setEnabled(!celebrating);
    if (engine::Behaviour* look = CelebrateLook.get()) look->setEnabled(celebrating);
}

void CharacterAnimHelper::Celebrate() { StartCoroutine(CelebrateRoutine()); }

void CharacterAnimHelper::PlayStateA() {
    if (engine::Animator* animator = Animator.get()) animator->Play(CharacterStateA);
}

void CharacterAnimHelper::PlayStateB() {
    engine::Animator* animator = Animator.get();
    // A missing animator is logged and skipped here, whereas PlayStateA skips it silently.
    if (!animator) {
        engine::Debug::LogWarning("CharacterAnimHelper: no animator on " + gameObject()->name() +
                                  "; the state is skipped.");
        return;
    }
    animator->Play(CharacterStateB);
}

engine::Coroutine CharacterAnimHelper::CelebrateRoutine() {
    if (engine::Animator* animator = Animator.get()) animator->Play(CelebrateState);
    SetLooks(true);
    // The celebrating look stays for 1.5 seconds. Afterwards only the looks are swapped back; the
    // animator is not told to leave its state.
    co_await engine::WaitForSeconds{CelebrateSeconds};
    SetLooks(false);
}

} // namespace lh
