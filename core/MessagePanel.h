// The start scene's message box: a title and a body, dismissed with its close button.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace lh {

class MessagePanel : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TextLabel> TitleText;
    engine::Ref<engine::TextLabel> BodyText;
    engine::Ref<engine::Button> CloseButton;
    engine::Action<> Closed;

    void Start() override;
    // The texts often come from the web service: they are shown as plain text.
    void Show(const std::string& title, const std::string& body);
    // What the close button does.
    void Close();
};

} // namespace lh
