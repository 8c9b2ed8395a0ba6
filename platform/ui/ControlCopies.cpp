// Copy support of the button and the text label for the clone of a live object.
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace engine {

// Copies a button or label in two steps: AddCloneTo adds a component of the same type to the new
// object, and CopyFieldsTo fills such a component from the original. The casts there are
// unchecked, so the component passed in must be of the matching type.
Component* Button::AddCloneTo(GameObject& copy) const { return copy.AddComponent<Button>(); }

void Button::CopyFieldsTo(Component& copy, const CloneMap& map) const {
    auto& button = static_cast<Button&>(copy);
    button.setInteractable(interactable());
    button.targetGraphic = map.Map(targetGraphic);
}

Component* TextLabel::AddCloneTo(GameObject& copy) const { return copy.AddComponent<TextLabel>(); }

void TextLabel::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& label = static_cast<TextLabel&>(copy);
    label.color = color;
    label.raycastTarget = raycastTarget;
    // A shared pointer: label and copy use one material, so changing it affects both.
    label.material = material;
    label.setText(text_);
    label.fontSize = fontSize;
    label.font = font;
    label.alignment = alignment;
    label.lineSpacing = lineSpacing;
    label.richText = richText;
    label.maxVisibleCharacters = maxVisibleCharacters;
    label.linkInfo = linkInfo;
}

} // namespace engine
