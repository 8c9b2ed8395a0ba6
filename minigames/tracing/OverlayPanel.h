// A panel of the puzzle's screen shown by an Animator trigger and hidden again; the level flow hides
// the first one when a level restarts.
#pragma once

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class OverlayPanel : public engine::MonoBehaviour {
public:
    // A trigger to show, a bool cleared to hide.
    static constexpr std::string_view ShowParameter = "Show";

    // The first panel that woke.
    static inline engine::Ref<OverlayPanel> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // The object's own when not set.
    engine::Ref<engine::Animator> Animator;

    // Registers, takes the Animator and leaves the panel inactive.
    void Awake() override;
    // Nothing without an Animator: the panel cannot play its entry.
    void Show();
    void Hide();
    void Activate();
    void Deactivate();
};

} // namespace lh
