// The arcade shooter's UI: the lose and win panels that flash between waves, the score label and
// the buttons usable only while a wave is played.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/events/Action.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace lh::arcade {

class ArcadeScreens : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> losePanel;
    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::Text> scoreText;
    std::vector<engine::Ref<engine::Button>> buttons;

    void Start() override;
    void ShowLose(engine::Action<> callback);
    void ShowWin(engine::Action<> callback);
    void SetScore(int32_t n);
    void SetButtonsInteractable(bool on);

private:
    engine::Coroutine Flash(engine::Ref<engine::GameObject> panel, engine::Action<> callback);
    void OnStarted() { SetButtonsInteractable(true); }
    void OnStopped() { SetButtonsInteractable(false); }
};

} // namespace lh::arcade
