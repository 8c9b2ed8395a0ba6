// A test-scene component that fills two recycling lists with 100 numbered records, and the
// record source and cell it uses.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/IRecyclingCell.h"
#include "lessons/RecyclingScrollRect.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/TextLabel.h"

namespace lh {

struct DemoRecord : CellRecord {
    explicit DemoRecord(std::string text) : Text(std::move(text)) {}
    std::string Text;
};

class ArrayRecordSource {
public:
    static constexpr std::string_view EmptySourceMessage = "A record source needs at least one record";
    static constexpr std::string_view SourceIndexMessage = "Record index outside the source";

    ArrayRecordSource() = default;
    explicit ArrayRecordSource(std::vector<CellRecordPtr> records) { SetRecords(std::move(records)); }

    int Count() const { return count_; }
    // Throws std::invalid_argument (EmptySourceMessage) for an empty array, changing nothing.
    void SetRecords(std::vector<CellRecordPtr> records);
    // Throws std::out_of_range (SourceIndexMessage) outside 0 to Count - 1.
    const CellRecordPtr& RecordAt(int index) const;

private:
    int count_ = 0;
    std::vector<CellRecordPtr> records_;
};

class DemoCell : public engine::MonoBehaviour, public IRecyclingCell {
public:
    engine::Ref<engine::TextLabel> Label;

    engine::RectTransform* GetTransform() override;
    const CellRecordPtr& BoundRecord() const override { return record_; }
    const CellClickHandler& ClickHandler() const override { return clickHandler_; }
    void SetClickHandler(CellClickHandler handler) override { clickHandler_ = std::move(handler); }
    // Only a DemoRecord is shown and kept; anything else is ignored.
    void Bind(const CellRecordPtr& record) override;

private:
    CellRecordPtr record_;
    CellClickHandler clickHandler_;
    // The cast of the transform, kept per transform (it turns into a rectangle at most once) while
    // no transform has been replaced since.
    const engine::Transform* castFrom_ = nullptr;
    engine::RectTransform* rect_ = nullptr;
    uint64_t castReplacements_ = 0;
};

class RecyclingListDemo : public engine::MonoBehaviour {
public:
    static constexpr int RecordCount = 100;

    engine::Ref<RecyclingScrollRect> ListA;
    engine::Ref<RecyclingScrollRect> ListB;
    std::unique_ptr<ArrayRecordSource> Source;

    void Start() override;

private:
    void BindRecord(IRecyclingCell& cell, int index);
};

} // namespace lh
