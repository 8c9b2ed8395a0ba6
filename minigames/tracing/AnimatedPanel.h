// The puzzle's menu panels, opened and closed through two Animator triggers, and the back action
// (the Escape key or a back button) that closes every open panel.
#pragma once

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/events/UnityEvent.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class AnimatedPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view OpenTrigger = "Open";
    static constexpr std::string_view CloseTrigger = "Close";
    // The two menu panels by object name; closing either resumes the puzzle.
    static constexpr std::string_view MenuPanelName = "MenuPanel";
    static constexpr std::string_view RestartPanelName = "RestartPanel";

    engine::Ref<engine::Animator> animator; // the object's own when not set
    bool open = false;

    void Awake() override;
    // Activates the object and opens it, even when it is open already.
    void Show(bool unused = false);
    // The object stays active: the close animation hides it.
    void Hide(bool playSound);
    void Activate();
    void Deactivate();
};

class BackKeyHandler : public engine::MonoBehaviour {
public:
    engine::UnityEvent<> nothingOpen;

    void Update() override;
    void Back();
    // Closes every open panel with the sound, resuming the puzzle for a menu panel; true when one was open.
    static bool CloseOpenPanels();
};

} // namespace lh
