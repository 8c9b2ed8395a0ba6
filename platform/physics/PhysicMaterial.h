// Surface settings of 3D colliders: bounciness, dynamic and static friction and how two surfaces'
// values combine. A collider without one uses the engine's defaults (0, 0.6, 0.6, average).
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/Object.h"

namespace engine {

// The engine's numbers. When two surfaces ask for different modes, the later one in the order
// Average, Minimum, Multiply, Maximum wins.
enum class PhysicMaterialCombine : int32_t { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

class PhysicMaterial : public Object {
public:
    explicit PhysicMaterial(std::string name = {}) : Object(std::move(name)) {}

    float bounciness = 0.f;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The value two surfaces meet with under the winning mode.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
};

} // namespace engine
