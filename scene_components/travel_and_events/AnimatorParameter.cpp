// Writing one listed parameter to an Animator.
#include "scene_components/travel_and_events/AnimatorParameter.h"

#include <stdexcept>

namespace lh {

// Parameters are addressed by hash alone, so CacheHash must have run first; name only serves the
// error text.
void AnimatorParameter::ApplyTo(engine::Animator& animator) const {
    switch (kind) {
    case AnimatorParameterKind::Bool: animator.SetBool(hash, boolValue); return;
    case AnimatorParameterKind::Float: animator.SetFloat(hash, floatValue); return;
    case AnimatorParameterKind::Int: animator.SetInteger(hash, intValue); return;
    case AnimatorParameterKind::Trigger: animator.SetTrigger(hash); return;
    }
    // Each case returns, so only a kind outside the enumerators, such as a stored 4, gets here.
    throw std::out_of_range("AnimatorParameter.kind: " + std::to_string(static_cast<int32_t>(kind)) +
                            " is not a parameter kind (" + name + ")");
}

} // namespace lh
