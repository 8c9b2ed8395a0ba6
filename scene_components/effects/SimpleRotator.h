// A constant turn per second about the object's own axes or the world's.
#pragma once

#include <cstdint>

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

class SimpleRotator : public engine::MonoBehaviour {
public:
    engine::Vector3 eulerSpeed{0.f, 0.f, 0.f}; // degrees per second
    int32_t rotationSpace = 0;                 // 0 self, 1 world; any other value turns nothing

    void Update() override;
};

} // namespace lh
