// Tween shortcuts tied to their target: Transform moves, rotations, scales and shakes, kills by
// target, and a generic fade that property owners (UI graphics, canvas groups) wrap.
// Each shortcut's target is the object it was called on, so it dies with that object; on a null or
// destroyed transform a shortcut makes no tween (a warning, and an inactive handle).
#pragma once

#include <functional>

#include "platform/object/Transform.h"
#include "platform/tween/Tween.h"

namespace engine {

Tween DOMove(Transform* target, const Vector3& endValue, float duration);
Tween DOMoveX(Transform* target, float endValue, float duration);
Tween DOMoveY(Transform* target, float endValue, float duration);
Tween DOMoveZ(Transform* target, float endValue, float duration);
Tween DOLocalMove(Transform* target, const Vector3& endValue, float duration);
Tween DOLocalMoveX(Transform* target, float endValue, float duration);
Tween DOLocalMoveY(Transform* target, float endValue, float duration);
Tween DOLocalMoveZ(Transform* target, float endValue, float duration);

// Euler angles in degrees, the shortest way round on each axis (world or local rotation).
Tween DORotate(Transform* target, const Vector3& endEuler, float duration);
Tween DOLocalRotate(Transform* target, const Vector3& endEuler, float duration);
Tween DORotateQuaternion(Transform* target, const Quaternion& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* target, const Quaternion& endValue, float duration);

// Local scale.
Tween DOScale(Transform* target, float endValue, float duration);
Tween DOScale(Transform* target, const Vector3& endValue, float duration);

// Random jolts around the value the shake starts from, ending exactly there. `vibrato` jolts a
// second, each off the last direction by up to `randomness` degrees; fadeOut shrinks them to nothing.
Tween DOShakeScale(Transform* target, float duration, float strength = 1.f, int vibrato = 10, float randomness = 90.f,
                   bool fadeOut = true);
Tween DOShakeScale(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                   float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(Transform* target, float duration, float strength = 1.f, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);
Tween DOShakePosition(Transform* target, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);

// Kills the tweens whose target is `target` and returns how many (see DOTween::Kill).
int DOKill(const Object* target, bool complete = false);

// A fade of any alpha-like value owned by `target` (the tween dies with it; null: no target).
Tween DOFade(const Object* target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
Tween DOColor(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
              const Color& endValue, float duration);

} // namespace engine
