// A colour ramp: colour keys and alpha keys blended linearly (or held, in Fixed mode) over 0..1.
#pragma once

#include <vector>

#include "platform/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0.f;
    GradientColorKey() = default;
    GradientColorKey(Color c, float t) : color(c), time(t) {}
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
    GradientAlphaKey() = default;
    GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
};

enum class GradientMode : int32_t { Blend = 0, Fixed = 1 };

class Gradient {
public:
    // White, opaque, from 0 to 1.
    Gradient();

    // Each list is sorted by time.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void setColorKeys(std::vector<GradientColorKey> keys) { SetKeys(std::move(keys), alphaKeys_); }
    void setAlphaKeys(std::vector<GradientAlphaKey> keys) { SetKeys(colorKeys_, std::move(keys)); }
    GradientMode mode = GradientMode::Blend;

    // Clamped past the first and last keys.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

} // namespace engine
