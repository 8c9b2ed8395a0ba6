// The demonstration list, its source and its cell.
#include "lessons/RecyclingListDemo.h"

#include <stdexcept>

#include "platform/ui/RectTransform.h"

namespace lh {

void ArrayRecordSource::SetRecords(std::vector<CellRecordPtr> records) {
    // Checked before anything is assigned, so a refused call leaves the earlier records and count
    // in place.
    if (records.empty()) throw std::invalid_argument(std::string(EmptySourceMessage));
    // The size is read before the move, since the source vector's size cannot be relied on
    // afterwards.
    count_ = static_cast<int>(records.size());
    records_ = std::move(records);
}

const CellRecordPtr& ArrayRecordSource::RecordAt(int index) const {
    if (index < 0 || index >= count_) throw std::out_of_range(std::string(SourceIndexMessage));
    return records_[static_cast<size_t>(index)];
}

engine::RectTransform* DemoCell::GetTransform() {
    // A transform changes only by a replacement in place, which the counter shows.
    if (castFrom_ && castReplacements_ == engine::Transform::replacements()) return rect_;
    castReplacements_ = engine::Transform::replacements();
    engine::Transform* t = transform();
    // The counter is shared by all transforms, so another object's replacement can lead here too.
    // Comparing the pointer then avoids repeating the dynamic cast.
    if (t != castFrom_) {
        castFrom_ = t;
        rect_ = dynamic_cast<engine::RectTransform*>(t);
    }
    return rect_;
}

void DemoCell::Bind(const CellRecordPtr& record) {
    const auto* demo = dynamic_cast<const DemoRecord*>(record.get());
    if (!demo) return;
    record_ = record;
    if (Label) Label->setText(demo->Text);
}

void RecyclingListDemo::Start() {
    std::vector<CellRecordPtr> records;
    records.reserve(RecordCount);
    for (int i = 0; i < RecordCount; ++i) records.push_back(std::make_shared<const DemoRecord>(std::to_string(i)));
    // Source must be filled before the reloads below, because binding a cell calls BindRecord,
    // which reads from it.
    Source = std::make_unique<ArrayRecordSource>(std::move(records));
    const engine::Action<IRecyclingCell&, int> binder(this, &RecyclingListDemo::BindRecord);
    for (RecyclingScrollRect* list : {ListA.get(), ListB.get()}) {
        if (!list) continue;
        // Added before the reload, which binds the visible cells through this event; a later
        // binder would miss that first pass.
        list->CellBinder.Add(binder);
        list->ReloadData(Source->Count());
    }
}

void RecyclingListDemo::BindRecord(IRecyclingCell& cell, int index) { cell.Bind(Source->RecordAt(index)); }

} // namespace lh
