// A curve of keys with tangents, evaluated as cubic Hermite between keys and held flat past the ends.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;
    float outTangent = 0.f;
    float inWeight = 1.f / 3.f; // kept for callers; evaluation is unweighted
    float outWeight = 1.f / 3.f;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 with no keys; the first key's value before it and the last key's after it.
    float Evaluate(float time) const;

    // The new key's index, or -1 when a key already sits at that time or the time is not finite.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key `index` by `key` and returns its index once sorted; -1 (error log) for a bad
    // index. A time taken by another key keeps the old key's time.
    int MoveKey(int index, const Keyframe& key);
    // A bad index logs an error.
    void RemoveKey(int index);

    // A copy, as in the engine: change it and assign it back with setKeys.
    std::vector<Keyframe> keys() const { return keys_; }
    // Sorted by time; keys of equal time are all kept, in their order.
    void setKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    // Key `index`; out of range reads an empty key.
    const Keyframe& operator[](int index) const;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

} // namespace engine
