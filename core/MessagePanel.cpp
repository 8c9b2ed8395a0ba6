/*
 * Fills and shows a message box, and reports its dismissal through Closed.
 */
#include "core/MessagePanel.h"

#include "platform/object/GameObject.h"

namespace lh {

void MessagePanel::Start() {
    if (CloseButton) CloseButton->onClick.AddListener(engine::Action<>(this, &MessagePanel::Close));
}

void MessagePanel::Show(const std::string& title, const std::string& body) {
    if (TitleText) {
        TitleText->richText = false;
        TitleText->setText(title);
    }
    if (BodyText) {
        BodyText->richText = false;
        BodyText->setText(body);
    }
    gameObject()->SetActive(true);
}

void MessagePanel::Close() {
    // Closed runs before the panel hides, so a Show made from inside it would be hidden again.
    if (Closed) Closed();
    gameObject()->SetActive(false);
}

} // namespace lh
