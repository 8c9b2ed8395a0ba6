// A match exercise on a shuffled board: items and pieces take random slots, a start object shows,
// and one character celebrates every right answer.
#pragma once

#include "exercises/ExerciseScreen.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"

namespace lh {

class CharacterMatchScreen : public ExerciseScreen {
public:
    engine::Ref<engine::Animator> CharacterAnimator;
    engine::Ref<engine::GameObject> StartObject;

    CharacterMatchScreen() {
        Config.ShuffleTargets = true;
        Config.ShufflePieces = true;
    }

    void Start() override {
        if (engine::GameObject* start = StartObject.get()) start->SetActive(true);
        ExerciseScreen::Start();
    }

protected:
    void Celebrate() override {
        if (engine::Animator* animator = CharacterAnimator.get()) animator->Play(CharacterAnimHelper::CelebrateState);
    }
};

} // namespace lh
