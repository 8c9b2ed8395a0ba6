// An 8-bit-per-channel RGBA colour, as stored in textures; converts to and from Color.
#pragma once

#include "platform/math/Color.h"

#include <cstdint>

namespace engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}

    // Each channel is clamped to 0..1, scaled by 255 and rounded half to even (0.5 -> 128).
    Color32(const Color& c);
    // Each byte / 255.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // 0..3 for r, g, b, a; any other index throws std::out_of_range.
    uint8_t& operator[](int index);
    uint8_t operator[](int index) const;

    // Per channel a + (b - a) * t, truncated towards zero.
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t);
    static Color32 Lerp(const Color32& x, const Color32& y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    friend constexpr bool operator==(const Color32& x, const Color32& y) = default;
};

} // namespace engine
