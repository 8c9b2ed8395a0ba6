// The option button's look.
#include "hub/avatar/OptionButtonView.h"

#include "platform/text/StringUtil.h"

namespace lh {

// SetIcon changes the same image that SetSelected switches on and off, so a new icon stays hidden
// while the button is unselected; references left unset are skipped.
void OptionButtonView::SetSelected(bool selected) {
    if (SelectedImage) SelectedImage->gameObject()->SetActive(selected);
    if (UnselectedObject) UnselectedObject->SetActive(!selected);
}

void OptionButtonView::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (SelectedImage) SelectedImage->sprite = std::move(sprite);
}

void OptionButtonView::SetLabel(int number) {
    if (Label) Label->setText(engine::StringUtil::Format(LabelFormat, number));
}

} // namespace lh
