// The swatch choice shared by the paint screens.
#include "exercises/SwatchSelection.h"

#include "exercises/SoundManager.h"

namespace lh {

// The animator's parameter is the only record of the highlight, so a swatch without an animator
// reads as not highlighted.
bool SwatchSelection::IsHighlighted(const AnswerButton& swatch) {
    engine::Animator* animator = swatch.Animator.get();
    return animator && animator->GetBool(HighlightBool);
}

void SwatchSelection::SetHighlight(const AnswerButton& swatch, bool on) {
    if (engine::Animator* animator = swatch.Animator.get()) animator->SetBool(HighlightBool, on);
}

void SwatchSelection::Select(AnswerButton* swatch) {
    if (!swatch) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCue();
    // The old swatch is released before the new one is locked. When both are the same swatch, it
    // still ends highlighted and locked; the reverse order would leave it dark and open.
    if (AnswerButton* previous = selected_.get()) {
        SetHighlight(*previous, false);
        previous->SetInteractable(true);
    }
    SetHighlight(*swatch, true);
    swatch->SetInteractable(false);
    selected_ = swatch;
}

} // namespace lh
