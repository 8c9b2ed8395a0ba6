// The small vectors the input facility hands out. Kept apart from the math types on purpose: this is the
// only place that needs changing to hand out the engine's Vector2/Vector3 instead.
#pragma once

namespace engine {

struct InputVector2 {
    float x = 0.f;
    float y = 0.f;
    friend bool operator==(const InputVector2&, const InputVector2&) = default;
};

struct InputVector3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    friend bool operator==(const InputVector3&, const InputVector3&) = default;
};

inline InputVector3 ToInputVector3(InputVector2 v) { return {v.x, v.y, 0.f}; }
inline InputVector2 ToInputVector2(InputVector3 v) { return {v.x, v.y}; }

} // namespace engine
