// Moves a target up and down above where it started, a triangle wave of height `Amplitude`.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class Bobber : public engine::MonoBehaviour {
public:
    float Amplitude = 0.5f;
    float Speed = 1.f;
    engine::Ref<engine::GameObject> Target;
    // Advances by frame time x Speed; the start adds a random offset in [0, 1) so bobbers differ.
    float Phase = 0.f;
    engine::Vector3 BasePosition{};

    void Start() override;
    void Update() override;
};

} // namespace lh
