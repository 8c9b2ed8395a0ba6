// Vector3: the operations that need a square root, a trig call or more than a line.
#include "platform/math/Vector3.h"

#include "platform/math/Vector2.h"
#include "platform/runtime/Time.h"

#include <stdexcept>

namespace engine {

float& Vector3::operator[](int index) {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: throw std::out_of_range("Invalid Vector3 index");
    }
}

// Goes through the non-const overload for its index check; nothing is written, and the value is
// returned as a copy.
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // The sign test must come with the squared comparison, since a negative step would look
    // positive once squared. Equal points return here, before the division by distance.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    float distance = Mathf::Sqrt(sqrDistance);
    return current + toTarget / distance * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // One square root of the product gives the product of both lengths, so neither vector has to
    // be normalised first.
    float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return Mathf::Acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product is at right angles to both vectors, and axis decides which side counts as
    // positive. From (1, 0, 0) to (0, 1, 0) about (0, 0, 1) gives +90; with the axis reversed it
    // gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
    // 0) gives 2 * 6 / 4 = 3, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    float sqrMag = Dot(planeNormal, planeNormal);
    // A normal too short to define a plane leaves v as it is, whereas Project returns zero in that
    // case.
    if (sqrMag < Mathf::Epsilon) return v;
    return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // No division by the normal's squared length, so inNormal has to be a unit vector for a true
    // mirror image.
    float factor = -2.0f * Dot(inNormal, inDirection);
    return inNormal * factor + inDirection;
}

// Any unit vector at right angles to `dir` (a unit vector).
static Vector3 AnyPerpendicular(const Vector3& dir) {
    Vector3 candidate = Vector3::Cross(dir, Vector3::up());
    // The first cross product nearly vanishes when dir is close to vertical. Right is then a sound
    // second choice, as dir cannot be nearly parallel to both.
    if (candidate.sqrMagnitude() < 1e-6f) candidate = Vector3::Cross(dir, Vector3::right());
    return candidate.normalized();
}

// Turns the direction along the arc from a to b and interpolates the length separately, so the
// result does not dip in the middle as a straight Lerp would.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float magA = a.magnitude();
    float magB = b.magnitude();
    // A vector this short has no usable direction, so the blend is linear; t is already clamped,
    // so the unclamped form stays between a and b.
    if (magA < 1e-5f || magB < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 dirA = a / magA;
    Vector3 dirB = b / magB;
    float cosine = Mathf::Clamp(Dot(dirA, dirB), -1.0f, 1.0f);
    float angle = Mathf::Acos(cosine);
    // Removes from dirB its part along dirA, leaving the in-plane direction to turn towards.
    Vector3 perpendicular = dirB - dirA * cosine;
    // Nothing is left when the directions are equal or opposite. If opposite, any perpendicular
    // gives a valid half turn; if equal, the angle is about 0 and the choice hardly matters.
    perpendicular = perpendicular.sqrMagnitude() > 1e-12f ? perpendicular.normalized() : AnyPerpendicular(dirA);
    float step = angle * t;
    Vector3 dir = dirA * Mathf::Cos(step) + perpendicular * Mathf::Sin(step);
    // The direction has unit length and is scaled last: lengths 1 and 3 at t = 0.5 give 2.
    return dir * Mathf::LerpUnclamped(magA, magB, t);
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float currentMag = current.magnitude();
    float targetMag = target.magnitude();
    // Without a direction on either side there is no arc to follow.
    if (currentMag < 1e-5f || targetMag < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3 currentDir = current / currentMag;
    Vector3 targetDir = target / targetMag;
    // Length and direction have separate limits, so one can arrive while the other is still
    // moving.
    float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
    float cosine = Mathf::Clamp(Dot(currentDir, targetDir), -1.0f, 1.0f);
    float angle = Mathf::Acos(cosine);
    // Within reach, the target direction is used directly, which avoids overshoot and rounding.
    // Past this line the step is smaller than the angle.
    if (maxRadiansDelta >= angle) return targetDir * newMag;

    // A negative step turns away but never past the opposite direction.
    float step = Mathf::Max(maxRadiansDelta, angle - Mathf::PI);
    Vector3 perpendicular = targetDir - currentDir * cosine;
    if (perpendicular.sqrMagnitude() > 1e-12f) perpendicular = perpendicular.normalized();
    else perpendicular = AnyPerpendicular(currentDir);
    // A negative step makes the sine negative and so swings the direction away from the target.
    Vector3 dir = currentDir * Mathf::Cos(step) + perpendicular * Mathf::Sin(step);
    // Normalising again removes rounding error from the trig terms, so the length comes out as
    // newMag.
    return dir.normalized() * newMag;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, Time::deltaTime());
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

// The 3D counterpart of Vector2::SmoothDamp, with the same constants; a change to one has to be
// made in the other to keep them moving alike.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    Vector3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sqrDistance = change.sqrMagnitude();
    // Caps the lag at maxSpeed * smoothTime: speed 10 with time 0.5 lets at most 5 units count.
    if (sqrDistance > maxChange * maxChange) change = change / Mathf::Sqrt(sqrDistance) * maxChange;
    Vector3 clampedTarget = current - change;

    Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;

    // Passed the target: stop on it.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        // Clearing the velocity keeps leftover momentum from carrying the next call past the
        // target.
        currentVelocity = zero();
    }
    return output;
}

// Keeps the direction of normal and bends tangent to fit, so the order of the arguments matters.
// Both are changed in place.
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal.Normalize();
    // Runs after normal is normalised. If normal came out zero, ProjectOnPlane returns tangent
    // unchanged and it is just normalised.
    tangent = ProjectOnPlane(tangent, normal).normalized();
    // A tangent that was zero or parallel to normal leaves nothing after projection, so some
    // perpendicular replaces it. The check on normal is needed because a zero vector has no
    // perpendicular to offer.
    if (tangent.sqrMagnitude() == 0.0f && normal.sqrMagnitude() > 0.0f) tangent = AnyPerpendicular(normal);
}

} // namespace engine
