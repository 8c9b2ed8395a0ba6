/*
 * Derives every passed mark from the saved lesson position in the course's record; no separate
 * flag per lesson is read. Open sets up the rows, locks the player's input and calls RefreshLocks,
 * which puts the two static queries to each section and its tiles.
 */
#include "lessons/ProgressQuery.h"

#include "core/GameManager.h"
#include "lessons/UserDataStore.h"

namespace lh {
namespace {

// Points into the record's own list, so the result is for immediate use and must not be kept
// across changes to Courses.
const CourseProgress* RecordOf(int32_t course) {
    if (!UserDataStore::Data) return nullptr;
    for (const CourseProgress& c : UserDataStore::Data->Courses)
        if (c.CourseIndex == course) return &c;
    return nullptr;
}

} // namespace

void ProgressQuery::Open() {
    if (Root) Root->SetActive(true);
    for (size_t i = 0; i < Rows.size(); ++i)
        if (CourseRow* row = Rows[i].get()) row->Setup(static_cast<int32_t>(i) + 1);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    RefreshLocks();
}

void ProgressQuery::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
}

void ProgressQuery::RefreshLocks() {
    for (size_t i = 0; i < Rows.size(); ++i) {
        CourseRow* row = Rows[i].get();
        if (!row) continue;
        const int32_t section = static_cast<int32_t>(i) + 1;
        const bool passed = HasRecordBeyond(section);
        if (row->LockDisplay) row->LockDisplay->Show(passed);
        for (size_t j = 0; j < row->Tiles.size(); ++j) {
            if (OptionButtonView* tile = row->Tiles[j].get())
                tile->SetSelected(passed || IsLessonPassed(section, static_cast<int32_t>(j)));
        }
    }
}

bool ProgressQuery::HasRecordBeyond(int32_t section) {
    const CourseProgress* record = RecordOf(section);
    return record && record->Position.Section > section;
}

bool ProgressQuery::IsLessonPassed(int32_t section, int32_t lesson) {
    const CourseProgress* record = RecordOf(section);
    if (!record) return false;
    // In another section the lesson number says nothing about this one: a later section means all
    // lessons here are passed, an earlier one means none.
    if (record->Position.Section != section) return record->Position.Section > section;
    // The lesson stood at is not passed yet: at Lesson 2, lessons 0 and 1 are passed and 2 is not.
    return record->Position.Lesson > lesson;
}

} // namespace lh
