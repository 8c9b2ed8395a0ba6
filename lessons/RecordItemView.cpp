// Showing one info and links record in a list cell.
#include "lessons/RecordItemView.h"

#include "lessons/InfoLinkRecord.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace lh {

namespace {
// Toggles the whole game object, and a part that is not assigned is skipped.
void Show(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}
} // namespace

void RecordItemView::Start() {
    if (Button) Button->onClick.AddListener(engine::Action<>(this, &RecordItemView::OnClick));
}

void RecordItemView::OnClick() {
    if (Clicked) Clicked(*this, Record);
}

void RecordItemView::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (Icon) Icon->sprite = std::move(sprite);
}

engine::RectTransform* RecordItemView::GetTransform() { return dynamic_cast<engine::RectTransform*>(transform()); }

void RecordItemView::Bind(const CellRecordPtr& record) {
    // Stored before the type test, so OnClick reports whatever was bound last, even a null record
    // or one of another type; the labels then keep their earlier text.
    Record = record;
    const auto* info = dynamic_cast<const InfoLinkRecord*>(record.get());
    if (!info) return;
    // Cells are reused, so both branches set the active state of all three parts. Without that, a
    // header could keep the icon of the entry shown there before.
    if (info->IsHeader) {
        if (TitleLabel) TitleLabel->setText(info->Title);
        Show(TitleLabel.get(), true);
        Show(BodyLabel.get(), false);
        Show(Icon.get(), false);
        return;
    }
    Show(TitleLabel.get(), false);
    if (BodyLabel) BodyLabel->setText(info->Title);
    Show(BodyLabel.get(), true);
    Show(Icon.get(), true);
}

} // namespace lh
