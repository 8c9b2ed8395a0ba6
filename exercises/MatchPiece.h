// A place on the board that receives a dragged item (or paint): it shows its done object once it
// has its item, and now and then wobbles its highlight to draw the eye.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class MatchPiece : public AnswerButton {
public:
    static constexpr float WobbleAngle = 7.f;

    engine::Ref<engine::GameObject> DoneObject;
    engine::Ref<engine::GameObject> Highlight;

    void Start() override;
    engine::Coroutine WobbleRoutine();
};

} // namespace lh
