// Spins an object about its local Z axis at a steady speed.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class SpinZ : public engine::MonoBehaviour {
public:
    float spinSpeed = 0.f; // degrees per second

    void Update() override;
};

} // namespace lh
