// A character of an exercise screen that swaps to its celebrating look for a moment after a
// right answer, and plays named states on request.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

#include <string_view>

namespace lh {

class CharacterAnimHelper : public engine::MonoBehaviour {
public:
    static constexpr std::string_view CelebrateState = "Celebrate";
    static constexpr std::string_view CharacterStateA = "CharacterA";
    static constexpr std::string_view CharacterStateB = "CharacterB";
    static constexpr float CelebrateSeconds = 1.5f;

    engine::Ref<engine::Behaviour> NormalLook;
    engine::Ref<engine::Behaviour> CelebrateLook;
    engine::Ref<engine::Animator> Animator;

    void Awake() override;
    void Celebrate();
    void PlayStateA();
    void PlayStateB();

    engine::Coroutine CelebrateRoutine();

private:
    void SetLooks(bool celebrating);
};

} // namespace lh
