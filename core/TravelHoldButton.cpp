/*
 * Runs the trip button as coroutines over one pair of images. A toggle change arms or disarms the
 * button and, when on, starts the filling pass. The go button's click starts the emptying pass,
 * the one that ends in FinishTrip, which asks the menu to travel and then returns the controls to
 * unarmed.
 */
#include "core/TravelHoldButton.h"

#include "lessons/TravelMenu.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/GraphicRaycaster.h"

namespace lh {

void TravelHoldButton::Start() {
    ArmToggle = GetComponent<engine::Toggle>();
    if (GoButton) ButtonImage = GoButton->GetComponent<engine::Image>();
    if (ArmToggle) ArmToggle->onValueChanged.AddListener(engine::Action<bool>(this, &TravelHoldButton::OnToggled));
    if (GoButton) {
        GoButton->onClick.AddListener(engine::Action<>(this, &TravelHoldButton::Go));
        GoButton->setEnabled(false);
    }
    // Comes after the ButtonImage lookup, so that image is switched off and emptied too.
    SetArmed(false);
    StopAllCoroutines();
    if (TravelMenu* menu = TravelMenu::Instance.get())
        menu->VisibilityChanged.Add(engine::Action<bool>(this, &TravelHoldButton::OnMenuVisibilityChanged));
}

void TravelHoldButton::OnDestroy() {
    if (TravelMenu* menu = TravelMenu::Instance.get())
        menu->VisibilityChanged.Remove(engine::Action<bool>(this, &TravelHoldButton::OnMenuVisibilityChanged));
}

void TravelHoldButton::SetArmed(bool on) {
    if (Indicator) Indicator->gameObject()->SetActive(on);
    if (GoButton) GoButton->setEnabled(on);
    for (engine::Image* image : {ButtonImage.get(), FillImage.get()}) {
        if (!image) continue;
        image->setEnabled(on);
        image->setFillAmount(0.f);
    }
}

void TravelHoldButton::OnMenuVisibilityChanged(bool) { SetArmed(false); }

void TravelHoldButton::OnToggled(bool on) {
    SetArmed(on);
    // Stops a pass still running, or two coroutines would write to the same images.
    StopAllCoroutines();
    if (on) StartCoroutine(Fill(0.f, 1.f, false));
}

void TravelHoldButton::Go() {
    // The menu takes no other click while the trip starts.
    SetMenuRaycasterEnabled(false);
    StartCoroutine(Fill(1.f, 0.f, true));
}

engine::Coroutine TravelHoldButton::Fill(float from, float to, bool travel) {
    const engine::Ref<engine::Image> images[2] = {FillImage, ButtonImage};
    const float durations[2] = {FillTime, ButtonFillTime};
    for (int step = 0; step < 2; ++step) {
        const engine::Ref<engine::Image>& image = images[step];
        const float duration = durations[step];
        float elapsed = 0.f;
        while (elapsed < duration) {
            elapsed += engine::Time::deltaTime();
            // The clamp makes a late frame land exactly on the end value. Emptying with a duration
            // of 0.2, 0.05 elapsed gives t = 0.25 and a fill of 0.75; 0.21 elapsed gives t = 1 and
            // a fill of 0.
            const float t = engine::Mathf::Clamp01(elapsed / duration);
            if (engine::Image* target = image.get()) target->setFillAmount(from + (to - from) * t);
            co_await engine::NextFrame{};
        }
    }
    if (travel) FinishTrip();
}

void TravelHoldButton::FinishTrip() {
    if (TravelMenu* menu = TravelMenu::Instance.get()) menu->TravelTo(SceneIndex, SpawnIndex);
    if (Indicator) Indicator->gameObject()->SetActive(false);
    if (GoButton) GoButton->setEnabled(false);
    // Set without notifying, as OnToggled would stop this object's coroutines while FinishTrip
    // runs inside one.
    if (ArmToggle) ArmToggle->SetIsOnWithoutNotify(false);
    SetMenuRaycasterEnabled(true);
}

void TravelHoldButton::SetMenuRaycasterEnabled(bool on) {
    TravelMenu* menu = TravelMenu::Instance.get();
    if (engine::GraphicRaycaster* raycaster = menu ? menu->GetComponent<engine::GraphicRaycaster>() : nullptr)
        raycaster->setEnabled(on);
}

} // namespace lh
