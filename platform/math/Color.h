// A float RGBA colour (0..1 per channel, HDR values allowed), with the engine's named colours and HSV helpers.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The engine's yellow is a warm one, not (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // 0..3 for r, g, b, a; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    // sRGB transfer of r, g, b; alpha unchanged.
    Color linear() const;
    Color gamma() const;

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // Hue, saturation and value each in 0..1; alpha of the result is 1. Without hdr the channels are clamped.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    constexpr operator Vector4() const { return {r, g, b, a}; }
    constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    friend constexpr Color operator*(float d, const Color& x) { return x * d; }
    friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    Color& operator+=(const Color& y) { return *this = *this + y; }
    Color& operator-=(const Color& y) { return *this = *this - y; }
    Color& operator*=(const Color& y) { return *this = *this * y; }
    Color& operator*=(float d) { return *this = *this * d; }

    // As the engine: equal when the squared distance of the four channels is below 1e-10.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return static_cast<Vector4>(x) == static_cast<Vector4>(y);
    }
    bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

} // namespace engine
