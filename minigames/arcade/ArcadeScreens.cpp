/*
 * Switches the buttons with the game events and flashes a panel between waves. ShowLose and
 * ShowWin start the same coroutine with their own panel, and the caller's callback runs when the
 * flashing is over, which is how the spawner gets its next wave started. The buttons follow
 * GameStarted and GameStopped once Start has added the handlers.
 */
#include "minigames/arcade/ArcadeScreens.h"

#include <string>

#include "minigames/arcade/ArcadeGameEvents.h"
#include "platform/log/Debug.h"

namespace lh::arcade {

using namespace engine;

void ArcadeScreens::Start() {
    ArcadeGameEvents::GameStopped.Add(Action<>(this, &ArcadeScreens::OnStopped));
    ArcadeGameEvents::GameStarted.Add(Action<>(this, &ArcadeScreens::OnStarted));
}

void ArcadeScreens::ShowLose(Action<> callback) { StartCoroutine(Flash(losePanel, std::move(callback))); }
void ArcadeScreens::ShowWin(Action<> callback) { StartCoroutine(Flash(winPanel, std::move(callback))); }

void ArcadeScreens::SetScore(int32_t n) {
    if (scoreText) scoreText->setText(std::to_string(n));
    else Debug::LogError("ArcadeScreens: the score text is not set on " + gameObject()->name());
}

void ArcadeScreens::SetButtonsInteractable(bool on) {
    for (const auto& button : buttons)
        if (button) button->setInteractable(on);
}

// A panel that is not set at the start ends the coroutine without running the callback.
Coroutine ArcadeScreens::Flash(Ref<GameObject> panel, Action<> callback) {
    if (!panel) {
        Debug::LogError("ArcadeScreens: a flashed panel is not set on " + gameObject()->name());
        co_return;
    }
    // Shown 0.5, hidden 0.5, shown 0.5, hidden 0.5, shown 1.0: three seconds, ending hidden.
    for (float shown : {0.5f, 0.5f, 1.0f}) {
        if (panel) panel->SetActive(true);
        co_await WaitForSeconds(shown);
        if (panel) panel->SetActive(false);
        // The value 1.0 marks the last showing, so the callback follows it with no further pause.
        if (shown < 1.0f) co_await WaitForSeconds(0.5f);
    }
    if (callback) callback();
}

} // namespace lh::arcade
