// Vector2: the operations that need a square root, a trig call or more than a line.
#include "platform/math/Vector2.h"

#include "platform/runtime/Time.h"

#include <stdexcept>

namespace engine {

float& Vector2::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    default: throw std::out_of_range("Invalid Vector2 index");
    }
}

// Shares the index check with the non-const overload. The cast is sound because the element is
// just read and returned by value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // Comparing squares saves a square root, but squaring loses the sign, so a negative step is
    // ruled out first: -5 squared would otherwise pass for a distance of 3. The zero test also
    // keeps the division below from dividing by 0.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    float distance = Mathf::Sqrt(sqrDistance);
    // From (0, 0) to (3, 4) with step 1 the distance is 5 and the result (0.6, 0.8).
    return current + toTarget / distance * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient of parallel vectors just past 1, where Acos would give NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // Cross supplies just the turning direction: from (1, 0) to (0, -1) it is -1, so the 90
    // degrees become -90.
    return Angle(from, to) * Mathf::Sign(Cross(from, to));
}

// inNormal must have unit length, as the factor is not divided by its square. (1, -1) against
// normal (0, 1) gives factor 2 and result (1, 1).
Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    float factor = -2.0f * Dot(inNormal, inDirection);
    return inNormal * factor + inDirection;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, Time::deltaTime());
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

// Steps a critically damped spring towards target. currentVelocity is the state carried between
// calls, so the caller must keep it and pass it back each time.
Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // Written as a negation so that NaN is caught as well as zero and negative times; the velocity
    // is left untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector2 change = current - target;
    Vector2 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrDistance = change.sqrMagnitude();
    // Shortening the remaining distance limits the speed. With maxSpeed at infinity the test is
    // false and change stays whole.
    if (sqrDistance > maxChange * maxChange) change = change / Mathf::Sqrt(sqrDistance) * maxChange;
    Vector2 clampedTarget = current - change;

    Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    // temp is built from the old velocity, so it must be computed before this line overwrites it.
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector2 output = clampedTarget + (change + temp) * decay;

    // Passed the target: stop on it.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

} // namespace engine
