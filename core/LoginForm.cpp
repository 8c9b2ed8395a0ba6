/*
 * Offers a sign-in form whose submit button opens only while both fields pass their rules and no
 * request is running. Setup fills in the login and wires the buttons, Update refreshes the
 * controls and handles keys every frame, and a click hands the field values to the stored handler.
 * A remembered login also arms ClearRemembered, which ends the offer of the stored key at the
 * first edit. The Remembered flag links the two: it travels with the submit as the useStoredKey
 * argument.
 */
#include "core/LoginForm.h"

#include "core/AppSettings.h"
#include "core/ServicePaths.h"
#include "core/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"
#include "platform/text/StringUtil.h"

namespace lh {

void LoginForm::Setup(const std::string& rememberedLogin, SubmitHandler onSubmit) {
    onSubmit_ = std::move(onSubmit);
    // Set without notifying, so that filling in the login does not count as an edit.
    if (LoginInput) LoginInput->SetTextWithoutNotify(rememberedLogin);
    if (!rememberedLogin.empty()) {
        Remembered = true;
        if (PasswordInput) PasswordInput->SetTextWithoutNotify(std::string(RememberedPasswordPlaceholder));
        const engine::Action<std::string> clear(this, &LoginForm::ClearRemembered);
        if (LoginInput) LoginInput->onValueChanged.AddListener(clear);
        if (PasswordInput) PasswordInput->onValueChanged.AddListener(clear);
        // Focusing the password field means a password is about to be typed: the placeholder goes
        // first, or it would end up in front of what is typed.
        if (PasswordInput) PasswordInput->onSelect.AddListener(clear);
    }
    if (SubmitButton) SubmitButton->onClick.AddListener(engine::Action<>(this, &LoginForm::SubmitClicked));
    if (AccountPageButton) AccountPageButton->onClick.AddListener(engine::Action<>(this, &LoginForm::OpenAccountPage));
    if (QuitButton) QuitButton->onClick.AddListener([] { engine::Application::Quit(); });
}

void LoginForm::SubmitClicked() {
    if (!onSubmit_) return;
    // A missing field submits as an empty string and a missing toggle as false.
    onSubmit_(LoginInput ? LoginInput->text() : std::string(), PasswordInput ? PasswordInput->text() : std::string(),
              RememberToggle && RememberToggle->isOn(), NewProfileToggle && NewProfileToggle->isOn(), Remembered);
}

void LoginForm::OpenAccountPage() {
    UrlOpener::Open(AppSettings::WebBaseUrl + std::string(ServicePaths::AccountPagePath));
}

// Drops the stored account key as well as the flag, so the remembered sign-in is gone even if
// nothing is submitted afterwards.
void LoginForm::ClearRemembered(const std::string&) {
    Remembered = false;
    AppSettings::SetAccountKey(std::nullopt);
    if (PasswordInput) {
        std::string password = PasswordInput->text();
        // Without focus the field holds no password being typed, so it is emptied whole, as when
        // the login is edited first.
        if (!PasswordInput->isFocused()) password.clear();
        // In a focused field only the placeholder goes; what the learner typed stays.
        else if (engine::StringUtil::StartsWith(password, RememberedPasswordPlaceholder))
            password.erase(0, RememberedPasswordPlaceholder.size());
        // With focus, "rememberedx" becomes "x"; the silent setter keeps this change from calling
        // the handler again.
        PasswordInput->SetTextWithoutNotify(password);
    }
    // Unhooking makes this run once per pre-fill; otherwise each later keystroke would clear the
    // key again.
    const engine::Action<std::string> clear(this, &LoginForm::ClearRemembered);
    if (LoginInput) LoginInput->onValueChanged.RemoveListener(clear);
    if (PasswordInput) {
        PasswordInput->onValueChanged.RemoveListener(clear);
        PasswordInput->onSelect.RemoveListener(clear);
    }
}

bool LoginForm::IsLoginValid() const { return LoginInput && IsLoginValid(LoginInput->text()); }
bool LoginForm::IsPasswordValid() const { return PasswordInput && IsPasswordValid(PasswordInput->text()); }

void LoginForm::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (SubmitButton) SubmitButton->setInteractable(!Busy && IsLoginValid() && IsPasswordValid());
    if (LoginInput) LoginInput->setInteractable(!Busy);
    if (PasswordInput) PasswordInput->setInteractable(!Busy);

    if (Input::GetKeyDown(KeyCode::Tab) && LoginInput && PasswordInput) {
        if (LoginInput->isFocused()) PasswordInput->ActivateInputField();
        else if (PasswordInput->isFocused()) LoginInput->ActivateInputField();
    }
    // Enter goes through the button's own click, and only if the checks above left it interactable
    // this frame.
    if ((Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) && SubmitButton &&
        SubmitButton->IsInteractable())
        SubmitButton->onClick.Invoke();

    // Either key may go down last while the other is held, so the order of pressing does not
    // matter.
    const bool bracket = Input::GetKeyDown(KeyCode::RightBracket) && Input::GetKey(KeyCode::LeftControl);
    const bool control = Input::GetKeyDown(KeyCode::LeftControl) && Input::GetKey(KeyCode::RightBracket);
    if ((bracket || control) && NewProfileToggle) {
        engine::GameObject* go = NewProfileToggle->gameObject();
        go->SetActive(!go->activeSelf());
    }
}

} // namespace lh
