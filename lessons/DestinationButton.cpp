/*
 * Offers one scene as a destination, or scene 0 while the learner is already in it, and announces
 * the choice through an event. Refresh works out the target that OnToggled later raises, so it has
 * to run again after Scene or the current scene changes.
 */
#include "lessons/DestinationButton.h"

#include "core/SceneTransitionHub.h"
#include "lessons/SceneContentRegistry.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Toggle.h"

namespace lh {

void DestinationButton::Start() {
    if (engine::Toggle* toggle = GetComponent<engine::Toggle>())
        toggle->onValueChanged.AddListener(engine::Action<bool>(this, &DestinationButton::OnToggled));
    if (Highlight) Highlight->setEnabled(false);
}

void DestinationButton::OnToggled(bool on) {
    if (Highlight) Highlight->setEnabled(on);
    Selected.Raise(Target);
}

void DestinationButton::Refresh() {
    const bool home = SceneTransitionHub::CurrentSceneIndex == Scene;
    // With Scene 3, a learner in scene 3 gets target 0 and one in scene 1 gets 3; the label below
    // names the target, not Scene.
    Target = home ? 0 : Scene;
    if (Icon) Icon->sprite = home ? HomeSprite : AwaySprite;
    if (Label) Label->SetText(SceneContentRegistry::GetSceneDisplayName(Target));
}

void DestinationButton::Unlock() {
    if (Icon) Icon->color.a = 1.f;
    if (Clickable) Clickable->setEnabled(true);
}

} // namespace lh
