// The row view of the info and links page: a header (title only) or an entry (text with a kind
// icon), reporting clicks to the list.
#pragma once

#include "lessons/IRecyclingCell.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace lh {

class RecordItemView : public engine::MonoBehaviour, public IRecyclingCell {
public:
    engine::Ref<engine::TextLabel> TitleLabel;
    engine::Ref<engine::TextLabel> BodyLabel;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Button> Button;
    CellRecordPtr Record;
    CellClickHandler Clicked;

    void Start() override;
    // Nothing until a handler is set.
    void OnClick();
    void SetIcon(std::shared_ptr<engine::Sprite> sprite);

    engine::RectTransform* GetTransform() override;
    const CellRecordPtr& BoundRecord() const override { return Record; }
    const CellClickHandler& ClickHandler() const override { return Clicked; }
    // Replaces any earlier handler.
    void SetClickHandler(CellClickHandler handler) override { Clicked = std::move(handler); }
    // An InfoLinkRecord is shown as a header or an entry; other records are only kept.
    void Bind(const CellRecordPtr& record) override;
};

} // namespace lh
