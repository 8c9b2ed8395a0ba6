/*
 * Gives the object's place and prompt, falling back to its own position and the bare prefix.
 */
#include "hub/interactables/TargetedInteractable.h"

namespace lh {

engine::Vector3 TargetedInteractable::GetAnchorPosition() const {
    return Anchor ? Anchor->position() : transform()->position();
}

std::string TargetedInteractable::GetPromptText() const {
    return std::string(PromptPrefix) + (Target ? Target->name() : std::string());
}

} // namespace lh
