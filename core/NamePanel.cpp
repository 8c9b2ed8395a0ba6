/*
 * Asks for a name, keeps the confirm button disabled until the trimmed text has a valid length,
 * then stores it as the token and runs the continuation given to Show. Enter presses the same
 * button, so both ways end in Confirm.
 */
#include "core/NamePanel.h"

#include "core/CoroutineRunner.h"
#include "lessons/UserDataStore.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/text/StringUtil.h"

namespace lh {

void NamePanel::Show(engine::Action<> continuation) {
    continuation_ = std::move(continuation);
    gameObject()->SetActive(true);
    CoroutineRunner::RunNextFrame(engine::Action<>(this, &NamePanel::SelectInput));
    // Show may be called again; wired_ keeps Confirm from being added to the button twice.
    if (ConfirmButton && !wired_) {
        ConfirmButton->onClick.AddListener(engine::Action<>(this, &NamePanel::Confirm));
        wired_ = true;
    }
}

void NamePanel::SelectInput() {
    if (NameInput) NameInput->ActivateInputField();
}

std::string NamePanel::TypedName() const {
    return NameInput ? engine::StringUtil::Trim(NameInput->text()) : std::string();
}

bool NamePanel::IsValid(std::string_view name) {
    // Outer white space does not count: " Al " has length 2 and passes, while " A " has length 1
    // and fails.
    const int length = engine::StringUtil::Length(engine::StringUtil::Trim(name));
    return length >= MinNameLength && length <= MaxNameLength;
}

void NamePanel::Update() {
    if (!ConfirmButton) return;
    ConfirmButton->setInteractable(IsValid(TypedName()));
    if (ConfirmButton->IsInteractable() &&
        (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter)))
        ConfirmButton->Press();
}

void NamePanel::Confirm() {
    // A blank id would look like an account without a profile at the next sign-in.
    const std::string name = TypedName();
    if (!IsValid(name)) return;
    UserDataStore::Token = name;
    gameObject()->SetActive(false);
    // Runs last, so the continuation finds the token set and the panel hidden.
    if (continuation_) continuation_();
}

} // namespace lh
