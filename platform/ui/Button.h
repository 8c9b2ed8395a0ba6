// A clickable control. `onClick.Invoke()` from code always calls the listeners; a press by the
// learner (a left pointer click, or Press) only while the button is active and interactable.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

namespace engine {

using ButtonClickedEvent = UnityEvent<>;

class Button : public Selectable, public IPointerClickHandler {
public:
    ButtonClickedEvent onClick;

    // A click or a submit on the selected button.
    void Press() {
        if (!IsActive() || !IsInteractable()) return;
        onClick.Invoke();
    }

    // A clone keeps the interactable switch and the target graphic (mapped into the copy); the
    // listeners added by code stay with the original.
    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

    void OnPointerClick(PointerEventData& eventData) override {
        if (eventData.button != PointerEventData::InputButton::Left) return;
        Press();
    }
};

} // namespace engine
