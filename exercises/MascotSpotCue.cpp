// The mascot's spot cue; a scene without a mascot plays nothing.
#include "exercises/MascotSpotCue.h"

#include "exercises/MascotController.h"

namespace lh {

void MascotSpotCue::PlayHere() {
    MascotController* mascot = MascotController::Instance.get();
    if (!mascot) return;
    mascot->transform()->setLocalPosition(transform()->localPosition());
    mascot->PlayIntroLine(Delay, Hold, Line.get());
}

void MascotSpotCue::PlayLine() {
    if (MascotController* mascot = MascotController::Instance.get()) mascot->TriggerLine(Line.get());
}

} // namespace lh
