/*
 * Lets a cloned object go on spinning with the settings of its source.
 */
#include "minigames/tracing/Spinner.h"

#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"

namespace lh {

engine::Component* Spinner::AddCloneTo(engine::GameObject& copy) const { return copy.AddComponent<Spinner>(); }

// The cast relies on copy being the Spinner that AddCloneTo made. A field not copied here keeps
// its default in the clone.
void Spinner::CopyFieldsTo(engine::Component& copy, const engine::CloneMap&) const {
    auto& spinner = static_cast<Spinner&>(copy);
    spinner.spinning = spinning;
    spinner.spinSpeed = spinSpeed;
    spinner.spinAxis = spinAxis;
}

} // namespace lh
