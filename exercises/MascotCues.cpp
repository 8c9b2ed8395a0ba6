// The mascot cues; a scene without a mascot plays nothing.
#include "exercises/MascotCues.h"

#include "exercises/MascotController.h"

namespace lh {

void MascotCue::Play() {
    if (MascotController* mascot = MascotController::Instance.get())
        mascot->JumpTo(transform(), Delay, Hold, Line.get());
}

void MascotPrompt::Play() {
    if (MascotController* mascot = MascotController::Instance.get()) mascot->PlayLine(Delay, Hold, Line.get());
}

void MascotToggleCue::Play() {
    MascotController* mascot = MascotController::Instance.get();
    if (!mascot) return;
    // The two kinds take the floats in opposite orders.
    if (UseSecondKind) mascot->PlayStateB(First, Second, Line.get());
    else mascot->PlayStateA(Second, First, Line.get());
}

void MascotPointCue::Play() {
    if (MascotController* mascot = MascotController::Instance.get())
        mascot->WalkTo(transform(), Speed, Hold, Line.get());
}

} // namespace lh
