/*
 * Stores keys in time order and interpolates between them. The constructor and the factories go
 * through setKeys, which sorts, while AddKey and MoveKey insert at the sorted position. Evaluate
 * depends on that order, because it finds the surrounding pair of keys by binary search.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Debug.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { setKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so the curve shrinks to one key that holds
    // the start value.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.f, slope), Keyframe(timeEnd, valueEnd, slope, 0.f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart, 0.f, 0.f), Keyframe(timeEnd, valueEnd, 0.f, 0.f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (!(time > keys_.front().time)) return keys_.front().value; // NaN reads the first key too
    if (time >= keys_.back().time) return keys_.back().value;
    // This finds the first key later than time. The two checks above put time strictly between the
    // first and last keys, so both `it` and the key before it exist.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0.f) return k1.value;
    // An infinite tangent holds the left value: a step.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    // The four weights blend the two values and the two tangents; tangents are per unit of time,
    // hence the factor dt. For EaseInOut from (0, 0) to (1, 1) at 0.25 the tangents are 0 and h01
    // is 0.15625, which is the result.
    const float s = (time - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time compares false with everything and would break the order that the binary searches
    // need.
    if (!std::isfinite(key.time)) return -1;
    for (const auto& k : keys_)
        if (k.time == key.time) return -1;
    auto pos =
        std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    auto at = keys_.insert(pos, key);
    return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) {
        Debug::LogError("MoveKey: no key at index " + std::to_string(index));
        return -1;
    }
    // The copy is needed because `key` may refer to an element of keys_, which the erase below
    // would shift or destroy.
    Keyframe moved = key;
    // With keys at 0, 1 and 2, moving key 1 to time 2 leaves it at time 1 but still gives it the
    // new value and tangents.
    for (int k = 0; k < length(); ++k)
        if (k != index && keys_[k].time == key.time) moved.time = keys_[index].time;
    keys_.erase(keys_.begin() + index);
    auto pos =
        std::upper_bound(keys_.begin(), keys_.end(), moved.time, [](float t, const Keyframe& k) { return t < k.time; });
    auto at = keys_.insert(pos, moved);
    return static_cast<int>(at - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) {
        Debug::LogError("RemoveKey: no key at index " + std::to_string(index));
        return;
    }
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

const Keyframe& AnimationCurve::operator[](int index) const {
    static const Keyframe empty;
    if (index < 0 || index >= length()) return empty;
    return keys_[index];
}

void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

} // namespace engine
