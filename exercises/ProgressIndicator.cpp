// The wrong-answer row.
#include "exercises/ProgressIndicator.h"

namespace lh {

void ProgressIndicator::Advance() {
    if (Marks < 0 || static_cast<size_t>(Marks) >= Icons.size()) return;
    StepIcon* icon = Icons[static_cast<size_t>(Marks)].get();
    ++Marks;
    // A removed icon still counts its mark.
    if (icon) icon->MarkDone();
}

} // namespace lh
