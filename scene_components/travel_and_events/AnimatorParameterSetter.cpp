// The setter's immediate and delayed application.
#include "scene_components/travel_and_events/AnimatorParameterSetter.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void AnimatorParameterSetter::Awake() {
    // Hashes are taken once; a name changed later has no effect on Apply until it is hashed again.
    stateHash = engine::Animator::StringToHash(stateName);
    for (AnimatorParameter& p : parameters) p.CacheHash();
}

void AnimatorParameterSetter::CancelPending() {
    if (pending) StopCoroutine(pending);
    pending = {};
}

void AnimatorParameterSetter::Apply() {
    // Comes before the early returns, so a waiting application is dropped even when there is
    // nothing to apply.
    CancelPending();
    if (!playState && !applyParameters) return;
    if (!animator) {
        engine::Debug::LogError(std::string(NoAnimatorError) + " (" + gameObject()->name() + ")");
        return;
    }
    if (playState) animator->Play(stateHash);
    if (!applyParameters) return;
    for (const AnimatorParameter& p : parameters) p.ApplyTo(*animator);
}

void AnimatorParameterSetter::ApplyAfter(float delay) {
    // Keeps one delay at most: ApplyAfter(2) followed a second later by ApplyAfter(5) applies
    // once, 6 seconds after the first call.
    CancelPending();
    pending = StartCoroutine(ApplyAfterRoutine(delay));
}

engine::Coroutine AnimatorParameterSetter::ApplyAfterRoutine(float delay) {
    co_await engine::WaitForSeconds{delay};
    // This routine is the pending one; it ends here rather than stopping itself.
    pending = {};
    Apply();
}

} // namespace lh
