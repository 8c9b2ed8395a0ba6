// The travel menu's two-step trip button: switching its toggle on arms it (its two images fill),
// pressing the go button empties them again and then travels. Any opening or closing of the menu
// disarms it, leaving the toggle as it was.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

#include <cstdint>

namespace lh {

class TravelHoldButton : public engine::MonoBehaviour {
public:
    int32_t SceneIndex = 0;
    int32_t SpawnIndex = 0;
    engine::Ref<engine::Image> FillImage;
    engine::Ref<engine::Button> GoButton;
    // Its object shows while armed.
    engine::Ref<engine::Component> Indicator;
    float FillTime = 0.2f;
    float ButtonFillTime = 0.5f;
    // Taken at start: the image on GoButton's object, and the toggle on this object.
    engine::Ref<engine::Image> ButtonImage;
    engine::Ref<engine::Toggle> ArmToggle;

    void Start() override;
    void OnDestroy() override;

    void SetArmed(bool on);
    void OnToggled(bool on);
    void Go();

private:
    engine::Coroutine Fill(float from, float to, bool travel);
    void OnMenuVisibilityChanged(bool visible);
    void FinishTrip();
    static void SetMenuRaycasterEnabled(bool on);
};

} // namespace lh
