// Random idle values for a group of characters.
#include "exercises/RandomIdleAnimator.h"

namespace lh {

void RandomIdleAnimator::Apply() {
    if (Animators.empty()) return;
    for (const RandomFloatParameter& parameter : Parameters)
        for (auto& animator : Animators)
            if (engine::Animator* a = animator.get()) a->SetFloat(parameter.Name, parameter.Pick());
    for (auto& animator : Animators)
        if (engine::Animator* a = animator.get()) a->Play(StateName, Layer);
}

} // namespace lh
