/*
 * Links an input field to the session's Text in both directions: Start fills the field from it,
 * and each finished edit writes back.
 */
#include "minigames/tracing/CustomTextField.h"

#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameSession.h"

namespace lh {

void CustomTextField::Awake() {
    if (auto* field = inputField.get())
        field->onEndEdit.AddListener(engine::Action<std::string>(this, &CustomTextField::OnTextEdited));
}

void CustomTextField::OnDestroy() {
    // Must name the same object and method as the listener added in Awake, or the removal finds no
    // match.
    if (auto* field = inputField.get())
        field->onEndEdit.RemoveListener(engine::Action<std::string>(this, &CustomTextField::OnTextEdited));
}

void CustomTextField::Start() {
    LevelSet::CurrentSetName = std::string(LevelSet::CustomTextSetName);
    PathGameSession* session = PathGameSession::Instance.get();
    if (session && inputField) inputField->setText(session->Text);
}

// The argument is unused; the text is read from the field itself.
void CustomTextField::OnTextEdited(std::string) {
    PathGameSession* session = PathGameSession::Instance.get();
    if (!session || !inputField) return;
    const std::string& text = inputField->text();
    if (!text.empty()) session->Text = text;
}

} // namespace lh
