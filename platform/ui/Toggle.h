// An on/off control; in a group, switching one on switches the others off.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/object/Object.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UnityEvent<bool> onValueChanged;
    Ref<Graphic> graphic; // the check mark

    bool isOn() const { return isOn_; }
    // Notifies onValueChanged when the value really changes. In an enabled group that does not
    // allow switching off, the last toggle on stays on.
    void setIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Joins at once when active (else at its next enable); joining while on switches the others off.
    void setGroup(ToggleGroup* group);

    // A click on the toggle; nothing while inactive or not interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

} // namespace engine
