/*
 * Ties leaving the scene to a click, and does nothing on an object without a button.
 */
#include "core/BuiltInSceneExitButton.h"

#include "core/SceneTransitionHub.h"
#include "platform/ui/Button.h"

namespace lh {

void BuiltInSceneExitButton::Start() {
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddListener([] { SceneTransitionHub::ExitBuiltInScene(); });
}

} // namespace lh
