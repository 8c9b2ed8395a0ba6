// One accepted row of an info and links table: a section header, a web link or a content entry.
#pragma once

#include <memory>
#include <string>

#include "lessons/CsvRecordList.h"
#include "lessons/ExerciseKind.h"
#include "lessons/IRecyclingCell.h"

namespace lh {

struct InfoLinkRecord : CellRecord {
    std::string Title;
    bool IsHeader = false;
    std::string Url;
    bool IsLink = false;
    ExerciseKind Kind = ExerciseKind::WebLink;
    // The content key of a content row: the additive scene it opens.
    std::string Text;
};

using InfoLinkRecordList = CsvRecordList<std::shared_ptr<const InfoLinkRecord>>;

} // namespace lh
