// An integer 3D vector (grid cells); arithmetic wraps on overflow like the engine's unchecked ints.
#pragma once

#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"

namespace engine {

// Components are exact, and every step between cells wraps instead of overflowing. Widening to
// Vector3 is implicit, but coming back takes an explicit FloorToInt, CeilToInt or RoundToInt, so
// the rounding is chosen at the call.
struct Vector3Int {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int32_t x, int32_t y, int32_t z = 0) : x(x), y(y), z(z) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    int32_t& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw std::out_of_range("Invalid Vector3Int index");
    }
    // Borrows the mutable overload for its index check. The cast only leads to a read, and the
    // result is a copy, so a const vector is not written through it.
    int32_t operator[](int index) const { return const_cast<Vector3Int&>(*this)[index]; }

    // Converts before squaring, because 50000 * 50000 is 2500000000, past the int32 maximum of
    // 2147483647.
    float magnitude() const {
        float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        return Mathf::Sqrt(fx * fx + fy * fy + fz * fz);
    }
    // float32 holds integers exactly up to 16777216; 16777217 becomes 16777216.
    constexpr operator Vector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    // Both cells become Vector3 first, so the subtraction happens in float and cannot wrap.
    static float Distance(const Vector3Int& a, const Vector3Int& b) { return Vector3::Distance(a, b); }
    // Floor keeps negative points in the right cell: -0.25 gives -1, where a plain cast would give
    // 0.
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y), detail::WrapAdd(a.z, b.z)};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y), detail::WrapSub(a.z, b.z)};
    }
    // Subtracting from zero takes the wrapping path, so -2147483648 negates to itself.
    friend constexpr Vector3Int operator-(const Vector3Int& a) { return zero() - a; }
    friend constexpr Vector3Int operator*(const Vector3Int& a, int32_t d) {
        return {detail::WrapMul(a.x, d), detail::WrapMul(a.y, d), detail::WrapMul(a.z, d)};
    }
    friend constexpr Vector3Int operator*(int32_t d, const Vector3Int& a) { return a * d; }
    // Plain int division is undefined for a zero divisor and for -2147483648 / -1, so each
    // component goes through SafeDiv.
    friend constexpr Vector3Int operator/(const Vector3Int& a, int32_t d) {
        return {detail::SafeDiv(a.x, d), detail::SafeDiv(a.y, d), detail::SafeDiv(a.z, d)};
    }
    // Exact, unlike Vector3's tolerant ==; distinct large cells could compare equal once converted
    // to float.
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) = default;
};

} // namespace engine
