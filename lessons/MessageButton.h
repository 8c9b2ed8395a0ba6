// A button that raises the opened-item message of its key on the lesson signals.
#pragma once

#include "core/GameSignals.h"
#include "lessons/ObjectInfoPanel.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

#include <string>

namespace lh {

class MessageButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> Button;
    std::string Key;

    void Start() override {
        if (Button) Button->onClick.AddListener(engine::Action<>(this, &MessageButton::Raise));
    }
    void Raise() { GameSignals::Message->Raise(std::string(ObjectInfoPanel::OpenedItemPrefix) + Key); }
};

} // namespace lh
