// A shield block of the arcade shooter: three hits from shots, or one invader, and it is hidden.
#pragma once

#include <cstdint>

#include "platform/object/MonoBehaviour.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"

namespace lh::arcade {

class ArcadeBunker : public engine::MonoBehaviour, public engine::ITriggerReceiver2D {
public:
    static constexpr int32_t FullHitPoints = 3;
    int32_t hitPoints = FullHitPoints;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void Restore();
};

} // namespace lh::arcade
