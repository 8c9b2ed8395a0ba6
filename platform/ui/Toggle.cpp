// Toggles and their groups.
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/PointerEventData.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

// Moves the toggle between groups; the same group again does nothing, and null only leaves the old
// one. An inactive toggle just stores the group, and OnEnable registers it later.
void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group) return;
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && IsActive()) {
        // Registering comes first: the others ask AnyTogglesOn while being switched off, and
        // without this toggle in the list the last of them would put itself back on.
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Press() {
    if (!IsActive() || !IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    bool before = isOn_;
    // Stored before the group is asked, as AnyTogglesOn reads it. When NotifyToggleOn switches the
    // others off, their own Set finds this toggle on and lets them go.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // A group that must keep one toggle on does not let its last one go off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    // When the last toggle on is set to false, the group puts it back to true; that equals the old
    // value, so no event is sent.
    if (sendCallback && isOn_ != before) onValueChanged.Invoke(isOn_);
}

// ---- ToggleGroup -------------------------------------------------------------------------------

std::vector<Toggle*> ToggleGroup::Live() const {
    // A copy, so a listener that registers or unregisters toggles does not disturb a loop over it.
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (t) out.push_back(t.get());
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (!toggle) return;
    for (const auto& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries whose toggle is gone are dropped here too.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (Toggle* t : Live()) {
        if (t == toggle) continue;
        if (sendCallback) t->setIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : Live())
        if (t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : Live())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Raised for the loop, as the last toggle on would otherwise refuse to go off in Set.
    allowSwitchOff = true;
    for (Toggle* t : Live()) {
        if (sendCallback) t->setIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

} // namespace engine
