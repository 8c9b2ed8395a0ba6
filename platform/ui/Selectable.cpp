// Interactable state and selection of UI controls.
#include "platform/ui/Selectable.h"

#include "platform/object/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace engine {

void Selectable::setInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    if (value) return;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
        es->SetSelectedGameObject(nullptr);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

} // namespace engine
