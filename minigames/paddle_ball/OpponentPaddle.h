// The computer's paddle: follows the ball's height (plus an aim offset drawn anew on every serve and
// bounce) while the ball comes towards it, and goes back to its start after a goal.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh::paddle_ball {

class PaddleBall;

class OpponentPaddle : public engine::MonoBehaviour {
public:
    float speed = 0.f;
    float limit = 3.15f;
    float aimOffset = 0.f;
    engine::Vector3 startPosition{0, 0, 0};

    static inline engine::Ref<OpponentPaddle> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    // Local y against the ball's world y: the paddle's parent stands at height 0.
    void TrackBall(const PaddleBall& ball);
    void RandomizeAimOffset();
    void StartReturnToStart();
    engine::Coroutine ReturnToStart();
};

} // namespace lh::paddle_ball
