/*
 * Evaluates a colour ramp from two independent key lists, one for colour and one for alpha.
 * SetKeys sorts both lists, which Sample relies on to find the pair of keys around a time.
 */
#include "platform/anim/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// Value of a sorted key list at `time`, by blend or hold.
template <class Key, class V, class Get>
V Sample(const std::vector<Key>& keys, float time, GradientMode mode, V fallback, Get get) {
    if (keys.empty()) return fallback;
    // Written as a negation so that a NaN time also lands on the first key.
    if (!(time > keys.front().time)) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    size_t k = 1;
    while (k < keys.size() && keys[k].time < time) ++k;
    const Key& a = keys[k - 1];
    const Key& b = keys[k];
    // Here a.time < time <= b.time. Fixed mode takes the later key: with keys at 0 and 0.5, time
    // 0.3 gives the one at 0.5.
    if (mode == GradientMode::Fixed) return get(b);
    float span = b.time - a.time;
    // Keys at 0.2 and 0.6 sampled at 0.3 give t = 0.1 / 0.4 = 0.25.
    float t = span > 0.f ? (time - a.time) / span : 1.f;
    return get(a) + (get(b) - get(a)) * t;
}

} // namespace

Gradient::Gradient() {
    colorKeys_ = {GradientColorKey(Color::white(), 0.f), GradientColorKey(Color::white(), 1.f)};
    alphaKeys_ = {GradientAlphaKey(1.f, 0.f), GradientAlphaKey(1.f, 1.f)};
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    // Stable, so keys sharing a time keep the caller's order and form a hard step between their
    // colours.
    std::stable_sort(colorKeys_.begin(), colorKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
    std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
    Color c = Sample(colorKeys_, time, mode, Color::white(), [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour keys carried.
    c.a = Sample(alphaKeys_, time, mode, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace engine
