// Interactable state and selection of UI controls.
#include "platform/ui/Selectable.h"

#include "platform/object/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

// Switches a control's interactable state and makes it the event system's selection on request or
// on a left press; both paths leave the selection alone while the event system is already changing
// it.
void Selectable::setInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (value) return;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // IsInteractable also asks the canvas groups, so a control whose own switch is on may still
    // not be selected here.
    if (IsInteractable()) Select();
}

// Null when the target graphic is some other kind of Graphic.
Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

} // namespace engine
