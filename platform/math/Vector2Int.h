// An integer 2D vector (grid cells, pixel sizes); arithmetic wraps on overflow like the engine's unchecked ints.
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <stdexcept>

namespace engine {

namespace detail {
// Two's-complement wrapping without signed-overflow undefined behaviour.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    // Unsigned addition wraps modulo 2^32 and the cast brings the bits back to signed: INT32_MAX +
    // 1 gives INT32_MIN.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    // The low 32 bits of a product are the same for signed and unsigned operands, so negative
    // factors come out right: -3 * 5 gives -15. Higher bits are dropped: 65536 * 65536 gives 0.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Truncating division; dividing by zero gives 0 rather than trapping, INT32_MIN / -1 wraps.
constexpr int32_t SafeDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    // INT32_MIN / -1 has no int32 result and is undefined in C++, so division by -1 is done as a
    // wrapping negation.
    if (b == -1) return WrapSub(0, a);
    return a / b;
}
} // namespace detail

// Arithmetic operators go through the detail helpers, so extreme components wrap instead of
// causing undefined behaviour. Equality is exact, unlike the tolerant one of Vector2.
struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int32_t x, int32_t y) : x(x), y(y) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    int32_t& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        throw std::out_of_range("Invalid Vector2Int index");
    }
    // Reuses the bounds check of the overload above, so a bad index throws here too; the component
    // is returned by value.
    int32_t operator[](int index) const { return const_cast<Vector2Int&>(*this)[index]; }

    void Set(int32_t newX, int32_t newY) { x = newX, y = newY; }
    float magnitude() const { return Mathf::Sqrt(static_cast<float>(sqrMagnitude())); }
    // Stays exact while both components lie within -32767..32767: 2 * 32767 * 32767 = 2147352578
    // still fits in int32.
    constexpr int32_t sqrMagnitude() const { return detail::WrapAdd(detail::WrapMul(x, x), detail::WrapMul(y, y)); }
    void Clamp(const Vector2Int& min, const Vector2Int& max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    // Implicit, so a Vector2Int can go wherever a Vector2 is expected. A float holds integers
    // exactly up to 2^24; beyond that they may round, as 16777217 does to 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static float Distance(const Vector2Int& a, const Vector2Int& b) {
        // Subtracts in 64 bits, so components far apart, such as INT32_MAX and INT32_MIN, do not
        // wrap. The squares are then taken in float, which avoids integer overflow as well.
        float dx = static_cast<float>(a.x - static_cast<int64_t>(b.x));
        float dy = static_cast<float>(a.y - static_cast<int64_t>(b.y));
        return Mathf::Sqrt(dx * dx + dy * dy);
    }
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return a * b; }
    // Rounds towards negative infinity, which suits grid cells: -0.5 belongs to cell -1, where a
    // plain cast would give 0.
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
        return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y)};
    }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
        return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y)};
    }
    friend constexpr Vector2Int operator-(const Vector2Int& a) {
        // Negating INT32_MIN wraps back to INT32_MIN.
        return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y)};
    }
    // Multiplies component by component; this is not a dot product.
    friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) {
        return {detail::WrapMul(a.x, b.x), detail::WrapMul(a.y, b.y)};
    }
    friend constexpr Vector2Int operator*(const Vector2Int& a, int32_t d) {
        return {detail::WrapMul(a.x, d), detail::WrapMul(a.y, d)};
    }
    friend constexpr Vector2Int operator*(int32_t d, const Vector2Int& a) { return a * d; }
    // Truncates towards zero on each axis: (-7, 7) / 2 gives (-3, 3). A zero divisor gives (0, 0)
    // and does not throw.
    friend constexpr Vector2Int operator/(const Vector2Int& a, int32_t d) {
        return {detail::SafeDiv(a.x, d), detail::SafeDiv(a.y, d)};
    }
    Vector2Int& operator+=(const Vector2Int& b) { return *this = *this + b; }
    Vector2Int& operator-=(const Vector2Int& b) { return *this = *this - b; }
    // The default compares x and y as integers, with no tolerance.
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) = default;
};

} // namespace engine
