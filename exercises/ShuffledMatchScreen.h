// A match exercise whose items take random slots, whose pieces light their highlights until they
// are placed, and which may announce its end through its own scene event.
#pragma once

#include "exercises/ExerciseScreen.h"
#include "platform/events/UnityEvent.h"

namespace lh {

class ShuffledMatchScreen : public ExerciseScreen {
public:
    bool UseOwnCompletion = false;
    // Wired by the scene; raised in place of the shared completed event under UseOwnCompletion.
    engine::UnityEvent<> Completed;

    ShuffledMatchScreen() {
        Config.ShuffleTargets = true;
        Config.HideHighlightWhenPlaced = true;
    }

    void Start() override {
        ExerciseScreen::Start();
        PlayPieceHighlights();
    }

protected:
    void AnnounceCompletion() override {
        if (UseOwnCompletion) Completed.Invoke();
        else ExerciseScreen::AnnounceCompletion();
    }
};

} // namespace lh
