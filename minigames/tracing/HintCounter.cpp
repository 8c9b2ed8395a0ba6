/*
 * Loads, spends and refills the hint count, writing each change both to the text and, unless the
 * counter is transient, to ProgressStore.
 */
#include "minigames/tracing/HintCounter.h"

#include <string>

#include "minigames/tracing/ProgressStore.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

namespace lh {

void HintCounter::Start() {
    if (IsTransient()) {
        Count = 0;
        UpdateText();
        return;
    }
    Count = GetStoredCount();
    if (Count < -1) {
        engine::Debug::LogWarning(engine::StringUtil::Format(BadStoredCountWarning, Count));
        // Joins the path of an empty store: a stored -5 becomes -1, then 3.
        Count = -1;
    }
    if (Count == -1) {
        Count = FullCount;
        SaveCount();
        UpdateText();
    }
    UpdateText();
}

void HintCounter::UseHint() {
    // Stopping at 0 also keeps -1 out of the store, where it would read as nothing stored and
    // refill the counter.
    if (Count == 0) return;
    --Count;
    UpdateText();
    SaveCount();
}

void HintCounter::Refill() {
    Count = FullCount;
    SaveCount();
    UpdateText();
}

void HintCounter::UpdateText() {
    if (engine::Text* text = CountText.get()) text->setText(std::to_string(Count));
}

int HintCounter::GetStoredCount() const { return IsTransient() ? 0 : ProgressStore::GetHints(); }

void HintCounter::SaveCount() const {
    if (!IsTransient()) ProgressStore::SetHints(Count);
}

} // namespace lh
