// The overview of every lesson section: one row per section with a tile per lesson, marked passed
// from the learner's saved lesson position; others ask it whether a section has been passed.
#pragma once

#include "core/RootPanel.h"
#include "lessons/CourseRow.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <vector>

namespace lh {

class ProgressQuery : public RootPanel<ProgressQuery> {
public:
    // Row i stands for section number i + 1.
    std::vector<engine::Ref<CourseRow>> Rows;

    void Open() override;
    void Close() override;
    void RefreshLocks();

    // Whether the learner's record of that course number lies in a later section.
    static bool HasRecordBeyond(int32_t section);
    static bool IsLessonPassed(int32_t section, int32_t lesson);
};

} // namespace lh
