// Copy support of the UI graphics for the clone of a live object.
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILineRenderer.h"

namespace engine {

namespace {
// Copies the UI graphics for a clone. Each AddCloneTo adds a component of its own type, and the
// matching CopyFieldsTo fills one, starting with the colour and raycast switch that CopyGraphic
// handles for all three. The casts are unchecked, so the target must have the same type as the
// original.
void CopyGraphic(const Graphic& original, Graphic& copy) {
    copy.color = original.color;
    copy.raycastTarget = original.raycastTarget;
}
} // namespace

Component* UILineRenderer::AddCloneTo(GameObject& copy) const { return copy.AddComponent<UILineRenderer>(); }

void UILineRenderer::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& line = static_cast<UILineRenderer&>(copy);
    CopyGraphic(*this, line);
    line.Points = Points;
    line.LineThickness = LineThickness;
}

Component* Image::AddCloneTo(GameObject& copy) const { return copy.AddComponent<Image>(); }

void Image::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& image = static_cast<Image&>(copy);
    CopyGraphic(*this, image);
    image.sprite = sprite;
    image.type = type;
    image.preserveAspect = preserveAspect;
    image.fillMethod = fillMethod;
    image.fillOrigin = fillOrigin;
    image.fillClockwise = fillClockwise;
    // Goes through the setter, unlike the public fields above, so the clone's amount is set the
    // same way as from outside.
    image.setFillAmount(fillAmount_);
}

Component* Text::AddCloneTo(GameObject& copy) const { return copy.AddComponent<Text>(); }

void Text::CopyFieldsTo(Component& copy, const CloneMap&) const {
    auto& text = static_cast<Text&>(copy);
    CopyGraphic(*this, text);
    // Also by setter, for the same reason.
    text.setText(text_);
    text.fontSize = fontSize;
    text.font = font;
    text.alignment = alignment;
    text.lineSpacing = lineSpacing;
    text.supportRichText = supportRichText;
}

} // namespace engine
