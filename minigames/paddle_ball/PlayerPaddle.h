// The learner's paddle: moves up and down with the vertical axis, kept within a band of world height.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh::paddle_ball {

class PlayerPaddle : public engine::MonoBehaviour {
public:
    float speed = 0.f;
    float limit = 3.15f;

    static inline engine::Ref<PlayerPaddle> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void Update() override;
    void Move();
};

} // namespace lh::paddle_ball
