// Base of the UI controls that take input: the interactable switch (with the canvas groups above),
// and the select / deselect / per-frame-while-selected messages the event system sends. A left
// press of the pointer selects an interactable control.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

class Graphic;
class Image;

class Selectable : public MonoBehaviour, public IPointerDownHandler {
public:
    bool interactable() const { return interactable_; }
    // Turning it off while selected clears the event system's selection at once.
    void setInteractable(bool value);

    // Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }

    // Makes this the event system's selection at once; nothing without an event system or from
    // inside its OnSelect / OnDeselect messages (where a select would be refused).
    virtual void Select();

    Ref<Graphic> targetGraphic;
    Image* image() const;

    // Sent by the event system.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnUpdateSelected() {}

    void OnPointerDown(PointerEventData& eventData) override;

private:
    bool interactable_ = true;
};

} // namespace engine
