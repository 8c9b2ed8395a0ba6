// The slider's value, range and whole-number rounding.
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

void Slider::setMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0.f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float t) { setValue(Mathf::Lerp(minValue_, maxValue_, t)); }

void Slider::Set(float v, bool sendCallback) {
    if (std::isnan(v)) return; // no position to show; the value stays
    // A reversed range clamps between its two ends all the same.
    const float low = std::fmin(minValue_, maxValue_);
    const float high = std::fmax(minValue_, maxValue_);
    float clamped = Mathf::Clamp(v, low, high);
    if (wholeNumbers_) clamped = std::round(clamped);
    if (clamped == value_) return;
    value_ = clamped;
    if (sendCallback) onValueChanged.Invoke(value_);
}

} // namespace engine
