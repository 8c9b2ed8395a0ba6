// The small typed list into which CSV readers collect their row records.
#pragma once

#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace lh {

struct CsvRecordListTexts {
    static constexpr std::string_view CsvIndexErrorText = "CSV record index out of range";
    static constexpr std::string_view CsvEmptySetText = "No CSV records to set";
};

template <class T> class CsvRecordList {
public:
    static constexpr std::string_view CsvIndexErrorText = CsvRecordListTexts::CsvIndexErrorText;
    static constexpr std::string_view CsvEmptySetText = CsvRecordListTexts::CsvEmptySetText;

    int Count() const { return static_cast<int>(records_.size()); }
    void Add(T record) { records_.push_back(std::move(record)); }

    // Throws std::out_of_range (CsvIndexErrorText) below 0 or from Count on.
    const T& Item(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range(std::string(CsvIndexErrorText));
        return records_[static_cast<size_t>(index)];
    }

    // Replaces every record, in the collection's order; an empty one throws std::invalid_argument
    // (CsvEmptySetText) and leaves the list as it was.
    void SetAll(const std::vector<T>& records) {
        if (records.empty()) throw std::invalid_argument(std::string(CsvEmptySetText));
        records_ = records;
    }

private:
    std::vector<T> records_;
};

} // namespace lh
