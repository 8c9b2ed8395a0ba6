// A clickable control. `onClick.Invoke()` from code always calls the listeners; a press by the
// learner (Press) only while the button is active and interactable.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

using ButtonClickedEvent = UnityEvent<>;

class Button : public Selectable {
public:
    ButtonClickedEvent onClick;

    // A click or a submit on the selected button.
    void Press() {
        if (!IsActive() || !IsInteractable()) return;
        onClick.Invoke();
    }
};

} // namespace engine
