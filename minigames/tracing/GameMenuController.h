// The one component the tracing puzzle's buttons call: it selects levels and turns pages on the
// level select screen, and in the puzzle drives the controller (levels, restart, pens, hints), opens
// its panels, ends the session, clears the stored progress and quits.
#pragma once

#include <string_view>

#include "minigames/tracing/AnimatedPanel.h"
#include "platform/events/UnityEvent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class HintCounter;
class LevelSlot;
class PageDot;
class PenButton;

class GameMenuController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view UnpausedPanelName = "InfoPanel";
    static constexpr std::string_view OfferButtonName = "MoreHintsButton";

    // The first that woke; later ones live on unregistered.
    static inline engine::Ref<GameMenuController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<AnimatedPanel> menuPanel; // found by name in Awake
    // Raised by whatever grants the learner more hints.
    engine::UnityEvent<> HintRefillEvent;

    void Awake() override;
    // Only sets LevelEntry::CurrentIndex, for a level that may be played.
    void SelectLevel(LevelSlot* slot);
    void ShowPage(PageDot* dot);
    void EndSession();
    void NextLevel();
    void PreviousLevel();
    void ReplayLevelClip();
    // At once for a finished figure (or none); otherwise asks through the restart panel.
    void Restart();
    void ConfirmRestart();
    void SelectPen(PenButton* pen);
    // Spends a hint only on a pending shape of an unfinished figure; none left opens the menu.
    void UseHint(HintCounter* counter);
    void RequestMoreHints(HintCounter* counter);
    void OpenMenu();
    void OpenUnpausedPanel();
    // Only the puzzle's own stored keys: the rest of the preferences (the sign-in) stays.
    void ClearAllProgress();
    void QuitApplication();

private:
    engine::Component* OfferButton() const;
};

} // namespace lh
