// Transform shortcuts: moves, rotations and scales take the scheduler's transform lanes, single axes its
// function-pointer lane; quaternions and shakes are plugins.
#include "platform/tween/TweenShortcuts.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/tween/DOTween.h"

namespace engine {
namespace {

// Builds tweens for a transform's position, rotation and scale, plus fades and colour changes
// driven by a caller's getter and setter. The transform shortcuts first check that the transform
// is alive, and on failure log a warning and return a default Tween, so callers can chain without
// a null check. From there Pose handles whole vectors, AxisMove one component, and Shake a plugin
// that plays back offsets worked out in advance. DOFade and DOColor skip the check and accept a
// null target.
bool Usable(const Transform* t, const char* what) {
    if (IsAlive(t)) return true;
    Debug::LogWarning(std::string(what) + " was called on a missing transform; no tween was made");
    return false;
}

Transform* T(void* c) { return static_cast<Transform*>(c); }

template <int Axis, bool Local> float GetAxis(void* c) {
    Vector3 p = Local ? T(c)->localPosition() : T(c)->position();
    return p[Axis];
}

// The other two components are read afresh on every call, so tweens on X and Y of the same
// transform can run together without one undoing the other.
template <int Axis, bool Local> void SetAxis(void* c, float v) {
    Vector3 p = Local ? T(c)->localPosition() : T(c)->position();
    p[Axis] = v;
    if (Local) T(c)->setLocalPosition(p);
    else T(c)->setPosition(p);
}

// The transform travels as the untyped context that T casts back, so the pointer passed first must
// be a Transform. Axis and Local are template arguments because the accessors are plain function
// pointers and can capture nothing.
template <int Axis, bool Local> Tween AxisMove(Transform* target, float endValue, float duration, const char* what) {
    if (!Usable(target, what)) return Tween();
    return Tween::To(target, &GetAxis<Axis, Local>, &SetAxis<Axis, Local>, endValue, duration).SetTarget(target);
}

Tween Tied(Tween t, const Object* target) { return t.SetTarget(target); }

using Lane = detail::TransformLane;

// Runner::Refresh gives such a tween the fast lane only once it has started, and while it has one
// loop, a positive duration, no update callback, no link and its own transform as target.
Tween Pose(Transform* target, Lane lane, const Vector3& end, float duration, const char* what) {
    if (!Usable(target, what)) return Tween();
    return Tween(detail::TweenOps::CreateTransformTween(target, lane, end, duration));
}

enum class ShakeWhat { Scale, Position };

class ShakePlugin final : public TweenPlugin {
public:
    // Ten jolts a second over 0.5 seconds give a count of 5 and six points. Points 0 and 5 stay
    // zero, so the shake leaves from and returns to its origin, and points 1 to 4 hold the jolts.
    // A count of 1 has just the two zero ends.
    ShakePlugin(Transform* t, ShakeWhat what, float duration, Vector3 strength, int vibrato, float randomness,
                bool fadeOut)
        : t_(t), what_(what) {
        // The jolts are fixed up front from a seed of their own, so shakes never disturb engine::Random.
        int count = std::max(1, static_cast<int>(std::lround(std::max(vibrato, 1) * std::max(duration, 0.f))));
        points_.assign(static_cast<size_t>(count) + 1, Vector3::zero());
        float angle = NextUnit() * 360.f;
        for (int k = 1; k < count; ++k) {
            // With a count of 5 the factors run 0.8, 0.6, 0.4, 0.2.
            float fade = fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(count) : 1.f;
            // Each jolt roughly reverses the last: a randomness of 90 turns the angle by 90 to 270
            // degrees, and 0 by exactly 180.
            angle += 180.f + (NextUnit() * 2.f - 1.f) * randomness;
            float a = angle * Mathf::Deg2Rad;
            float b = (angle * 0.61f + 90.f * static_cast<float>(k)) * Mathf::Deg2Rad;
            // The direction has length 1, so no axis moves further than its strength, and a
            // strength of zero keeps that axis still.
            Vector3 dir(std::cos(a) * std::cos(b), std::sin(a), std::cos(a) * std::sin(b));
            points_[k] = Vector3(dir.x * strength.x, dir.y * strength.y, dir.z * strength.z) * fade;
        }
    }
    // The origin is read when the tween starts, not when it is made, so a delayed shake swings
    // around the value found then. Position shakes work in local space.
    void Start() override { origin_ = what_ == ShakeWhat::Scale ? t_->localScale() : t_->localPosition(); }
    void Apply(float eased, int) override {
        Vector3 offset = Vector3::zero();
        // Both ends give a zero offset, which lands exactly on the origin. The upper bound also
        // keeps k + 1 inside the points: with six of them, 0.5 gives u = 2.5, halfway between
        // points 2 and 3, while 1 would reach for point 6.
        if (eased < 1.f && eased > 0.f) {
            float u = eased * static_cast<float>(points_.size() - 1);
            size_t k = static_cast<size_t>(u);
            offset = Vector3::LerpUnclamped(points_[k], points_[k + 1], u - static_cast<float>(k));
        }
        if (what_ == ShakeWhat::Scale) t_->setLocalScale(origin_ + offset);
        else t_->setLocalPosition(origin_ + offset);
    }

private:
    // A xorshift step; the low 24 bits divided by 2^24 fit a float exactly and give a value from 0
    // up to but not including 1.
    float NextUnit() {
        seed_ ^= seed_ << 13;
        seed_ ^= seed_ >> 17;
        seed_ ^= seed_ << 5;
        return static_cast<float>(seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }

    Transform* t_;
    ShakeWhat what_;
    std::vector<Vector3> points_;
    Vector3 origin_;
    // Must not be zero, since xorshift would then return zero forever. Every plugin starts from
    // the same seed, so shakes with equal arguments jolt alike.
    uint32_t seed_ = 0x9E3779B9u;
};

Tween Shake(Transform* target, ShakeWhat what, float duration, const Vector3& strength, int vibrato, float randomness,
            bool fadeOut, const char* name) {
    if (!Usable(target, name)) return Tween();
    auto plugin = std::make_unique<ShakePlugin>(target, what, duration, strength, vibrato, randomness, fadeOut);
    // Linear easing spaces the jolts evenly in time; the default OutQuad would crowd them towards
    // the start.
    return Tween::Custom(std::move(plugin), duration).SetEase(Ease::Linear).SetTarget(target);
}

} // namespace

Tween DOMove(Transform* target, const Vector3& endValue, float duration) {
    return Pose(target, Lane::Position, endValue, duration, "DOMove");
}
Tween DOMoveX(Transform* target, float endValue, float duration) {
    return AxisMove<0, false>(target, endValue, duration, "DOMoveX");
}
Tween DOMoveY(Transform* target, float endValue, float duration) {
    return AxisMove<1, false>(target, endValue, duration, "DOMoveY");
}
Tween DOMoveZ(Transform* target, float endValue, float duration) {
    return AxisMove<2, false>(target, endValue, duration, "DOMoveZ");
}
Tween DOLocalMove(Transform* target, const Vector3& endValue, float duration) {
    return Pose(target, Lane::LocalPosition, endValue, duration, "DOLocalMove");
}
Tween DOLocalMoveX(Transform* target, float endValue, float duration) {
    return AxisMove<0, true>(target, endValue, duration, "DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* target, float endValue, float duration) {
    return AxisMove<1, true>(target, endValue, duration, "DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* target, float endValue, float duration) {
    return AxisMove<2, true>(target, endValue, duration, "DOLocalMoveZ");
}

Tween DORotate(Transform* target, const Vector3& endEuler, float duration) {
    return Pose(target, Lane::Euler, endEuler, duration, "DORotate");
}
Tween DOLocalRotate(Transform* target, const Vector3& endEuler, float duration) {
    return Pose(target, Lane::LocalEuler, endEuler, duration, "DOLocalRotate");
}
// The lambdas hold the bare pointer, so the tween is tied to the transform to end with it.
Tween DORotateQuaternion(Transform* target, const Quaternion& endValue, float duration) {
    if (!Usable(target, "DORotateQuaternion")) return Tween();
    return Tied(Tween::To([target] { return target->rotation(); }, [target](Quaternion q) { target->setRotation(q); },
                          endValue, duration),
                target);
}
Tween DOLocalRotateQuaternion(Transform* target, const Quaternion& endValue, float duration) {
    if (!Usable(target, "DOLocalRotateQuaternion")) return Tween();
    return Tied(Tween::To([target] { return target->localRotation(); },
                          [target](Quaternion q) { target->setLocalRotation(q); }, endValue, duration),
                target);
}

// The value is an end scale, not a factor: 2 ends at (2, 2, 2) whatever the starting scale.
Tween DOScale(Transform* target, float endValue, float duration) {
    return DOScale(target, Vector3(endValue, endValue, endValue), duration);
}
Tween DOScale(Transform* target, const Vector3& endValue, float duration) {
    return Pose(target, Lane::LocalScale, endValue, duration, "DOScale");
}

Tween DOShakeScale(Transform* target, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakeScale(target, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform* target, float duration, const Vector3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    return Shake(target, ShakeWhat::Scale, duration, strength, vibrato, randomness, fadeOut, "DOShakeScale");
}
Tween DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    return DOShakePosition(target, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween DOShakePosition(Transform* target, float duration, const Vector3& strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(target, ShakeWhat::Position, duration, strength, vibrato, randomness, fadeOut, "DOShakePosition");
}

int DOKill(const Object* target, bool complete) { return DOTween::Kill(target, complete); }

// Without a target Runner::Alive has no owner to check, so whatever the getter and setter capture
// must outlive the tween.
Tween DOFade(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration) {
    Tween t = Tween::To(std::move(getter), std::move(setter), endValue, duration);
    if (target) t.SetTarget(target);
    return t;
}

Tween DOColor(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
              const Color& endValue, float duration) {
    Tween t = Tween::To(std::move(getter), std::move(setter), endValue, duration);
    if (target) t.SetTarget(target);
    return t;
}

} // namespace engine
