/*
 * Works out what a row of the lesson list shows from the learner's saved progress. Refresh
 * activates a row, sets its marker from IsCompleted and can go one level down to the children. The
 * answers come from the record that Record finds for the row's section, directly or through the
 * row's children, and are not cached, so a row follows new progress only when refreshed again.
 */
#include "lessons/LessonListRow.h"

#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"

#include <algorithm>
#include <array>

namespace lh {

const CourseProgress* LessonListRow::Record() const {
    if (!UserDataStore::Data) return nullptr;
    for (const CourseProgress& course : UserDataStore::Data->Courses)
        if (course.CourseIndex == Section) return &course;
    return nullptr;
}

bool LessonListRow::IsCurrent() const {
    const CourseProgress* record = Record();
    if (!record) return false;
    const LessonPosition& at = record->Position;
    // An unset Lesson or Step matches anything, so a section row is current wherever in that
    // section the learner stands.
    return at.Section == Section && (!Lesson || at.Lesson == *Lesson) && (!Step || at.Step == *Step);
}

bool LessonListRow::IsCompleted() const {
    const CourseProgress* record = Record();
    if (!record) return false;
    const LessonPosition& at = record->Position;
    // Compared level by level, only as deep as the row goes.
    const std::array<int32_t, 3> learner{at.Section, at.Lesson, at.Step};
    const std::array<int32_t, 3> row{Section, Lesson.value_or(0), Step.value_or(0)};
    // With the learner at (2, 1, 3), lesson row (2, 0) is completed, while (2, 1) ties at depth 2
    // and is not.
    const size_t depth = Step ? 3 : (Lesson ? 2 : 1);
    return std::lexicographical_compare(row.begin(), row.begin() + depth, learner.begin(), learner.begin() + depth);
}

void LessonListRow::Refresh(bool withChildren) {
    SetShown(true);
    if (View && View->CompletionMarker) View->CompletionMarker->SetActive(IsCompleted());
    if (!withChildren) return;
    // Children not reached yet are skipped, not hidden, so a caller has to hide old rows first.
    for (const auto& child : Children)
        if (child->IsCompletedOrCurrent()) child->Refresh(false);
}

void SectionListRow::Refresh(bool withChildren) {
    LessonListRow::Refresh(withChildren);
    // Later sections cannot be opened.
    if (View && View->Button) View->Button->setInteractable(IsCompletedOrCurrent());
}

bool MainStepListRow::IsCompleted() const {
    // all_of is true for an empty list, which would complete a main step without sub-steps at
    // once.
    if (Children.empty()) return LessonListRow::IsCompleted();
    return std::all_of(Children.begin(), Children.end(), [](const auto& child) { return child->IsCompleted(); });
}

bool MainStepListRow::IsCurrent() const {
    return std::any_of(Children.begin(), Children.end(), [](const auto& child) { return child->IsCurrent(); });
}

void SubStepListRow::Refresh(bool withChildren) {
    const bool current = IsCurrent();
    SetAlpha(current ? 1.f : 0.5f);
    if (current && stepText_) {
        if (auto* node = dynamic_cast<LessonNode*>(Data.get())) stepText_->setText(node->Popup.Body);
    }
    LessonListRow::Refresh(withChildren);
}

} // namespace lh
