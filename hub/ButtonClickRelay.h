// Turns a button's click into a plain action that code subscribes to.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

namespace lh {

class ButtonClickRelay : public engine::MonoBehaviour {
public:
    // May be empty: a click then does nothing.
    engine::Action<> Clicked;
    engine::Ref<engine::Button> Button;

    void Awake() override;
    void RaiseClicked() {
        if (Clicked) Clicked();
    }
};

} // namespace lh
