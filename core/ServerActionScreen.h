// The screen of the account's server action (reached from the settings): a question, a confirm that
// sends the action to the web service, and the result, after which closing restarts the app. A
// failed request gives the buttons back with a failure text, and closing then returns to the
// settings as before a confirm.
#pragma once

#include "core/RootPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <string_view>

namespace lh {

class ServerActionScreen : public RootPanel<ServerActionScreen> {
public:
    static constexpr std::string_view ServerActionStartedLog = "Server action: sending the request.";
    static constexpr std::string_view ServerActionResponseLog = "Server action: the service answered: ";
    static constexpr std::string_view ServerActionFailedLog = "Server action: the request failed: ";
    static constexpr std::string_view ServerActionFailedText =
        "The request did not go through. Nothing was changed; please try again later.";

    engine::Ref<engine::Button> CancelButton;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> DoneButton;
    // Has no handler; follows the others' interactable state.
    engine::Ref<engine::Button> FourthButton;
    engine::Ref<engine::TextLabel> MessageText;
    std::string QuestionText;
    std::string ResultText;
    bool AwaitingConfirm = true;

    void Start() override;
    void Open() override;
    void Close() override;

    void RunAction();
    void OnResponse(const std::string& text);
    void OnFailed(const std::string& text);
    void ShowQuestion();
    void ShowResult();
    void SetButtonsInteractable(bool on);

    // For scene buttons: the settings panel through the hub menu, as a toggle.
    static void ShowSettings();
};

} // namespace lh
