#include "exercises/PopOnPress.h"

#include "exercises/SoundManager.h"
#include "platform/input/Input.h"
#include "platform/tween/TweenShortcuts.h"

namespace lh {

void PopOnPress::OnPointerDown(engine::PointerEventData&) { Pop(); }

void PopOnPress::OnPointerEnter(engine::PointerEventData&) {
    if (engine::Input::GetMouseButton(0)) Pop();
}

void PopOnPress::Pop() {
    // A popped graphic no longer receives presses; the check keeps a press sent by code from
    // popping it twice.
    engine::Graphic* graphic = Graphic.get();
    if (graphic && !graphic->raycastTarget) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayFourthClipIfIdle();
    engine::Ref<PopOnPress> self = this;
    engine::DOScale(transform(), PopScale, PopSeconds).OnComplete([self] {
        if (PopOnPress* pop = self.get()) pop->Vanish();
    });
    if (graphic) graphic->raycastTarget = false;
}

void PopOnPress::Vanish() { engine::DOScale(transform(), 0.f, VanishSeconds); }

} // namespace lh
