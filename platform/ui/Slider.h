// A slider: a value between minValue and maxValue, whole numbers when wholeNumbers is set; moving
// it notifies onValueChanged only when the value really changes.
#pragma once

#include "platform/events/UnityEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
public:
    UnityEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Re-clamps the value (with notification) when the range leaves it outside.
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    // Clamped to the range and, with whole numbers, rounded.
    float value() const { return value_; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }

    // The value's place in the range, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

private:
    void Set(float v, bool sendCallback);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
};

} // namespace engine
