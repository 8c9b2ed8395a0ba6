// A scroll bar: a handle whose position (value, 0..1) and length (size, 0..1) the scroll view
// keeps in step with its content; moving the handle moves the content.
#pragma once

#include <cstdint>

#include "platform/events/UnityEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable {
public:
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    Direction direction = Direction::LeftToRight;
    UnityEvent<float> onValueChanged;

    // Clamped to 0..1 (and to whole steps when numberOfSteps > 1); notifies only on a real change.
    float value() const { return value_; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    // The handle's share of the bar, clamped to 0..1.
    float size() const { return size_; }
    void setSize(float v);

    // 0 or 1: continuous; more: the value snaps to that many evenly spaced stops.
    int numberOfSteps() const { return numberOfSteps_; }
    void setNumberOfSteps(int steps);

private:
    void Set(float v, bool sendCallback);

    float value_ = 0.f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
};

} // namespace engine
