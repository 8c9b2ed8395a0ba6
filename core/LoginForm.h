// The sign-in form: login and password fields with their validity rules, the remembered login,
// the submit, account page and quit buttons, and the hidden new-profile switch.
#pragma once

#include "core/SignInRules.h"
#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

#include <string>
#include <string_view>

namespace lh {

class LoginForm : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LoginRequiredTextA = SignInRules::LoginRequiredTextA;
    static constexpr std::string_view LoginRequiredTextB = SignInRules::LoginRequiredTextB;
    static constexpr std::string_view LoginForbiddenText = SignInRules::LoginForbiddenText;
    static constexpr std::string_view PasswordEdgeText = SignInRules::PasswordEdgeText;
    static constexpr int MinLength = SignInRules::MinLength;
    // Stands in the password field while a remembered sign-in is offered: the stored key signs
    // in, so no password is typed, yet the submit button wants a valid one.
    static constexpr std::string_view RememberedPasswordPlaceholder = "remembered";

    // login, password, remember, newProfile, useStoredKey
    using SubmitHandler = engine::Action<const std::string&, const std::string&, bool, bool, bool>;

    engine::Ref<engine::InputField> LoginInput;
    engine::Ref<engine::InputField> PasswordInput;
    engine::Ref<engine::Button> SubmitButton;
    engine::Ref<engine::Button> AccountPageButton;
    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::Toggle> RememberToggle;
    engine::Ref<engine::Toggle> NewProfileToggle;
    bool Busy = false;
    bool Remembered = false;

    void Setup(const std::string& rememberedLogin, SubmitHandler onSubmit);
    void Update() override;
    // The first edit of either field, or the focus of the password field, after a pre-fill: the
    // remembered sign-in and the placeholder are dropped, never typed text.
    void ClearRemembered(const std::string& editedText);

    static bool IsLoginValid(std::string_view login) { return SignInRules::IsLoginValid(login); }
    static bool IsPasswordValid(std::string_view password) { return SignInRules::IsPasswordValid(password); }
    bool IsLoginValid() const;
    bool IsPasswordValid() const;

private:
    void SubmitClicked();
    void OpenAccountPage();

    SubmitHandler onSubmit_;
};

} // namespace lh
