// The scroll bar's value, size and steps.
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

// Keeps a scroll bar's value and size within 0..1; the value setters and a change of step count go
// through Set, which notifies only when the stored value moves.
void Scrollbar::Set(float v, bool sendCallback) {
    float clamped = Mathf::Clamp01(v);
    if (numberOfSteps_ > 1) {
        const float steps = static_cast<float>(numberOfSteps_ - 1);
        // With 5 steps there are 4 gaps: 0.3 becomes round(1.2) / 4 = 0.25.
        clamped = std::round(clamped * steps) / steps;
    }
    if (clamped == value_) return;
    value_ = clamped;
    if (sendCallback) onValueChanged.Invoke(value_);
}

void Scrollbar::setSize(float v) { size_ = Mathf::Clamp01(v); }

void Scrollbar::setNumberOfSteps(int steps) {
    numberOfSteps_ = steps;
    Set(value_, true);
}

} // namespace engine
