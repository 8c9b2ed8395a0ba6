#include "hub/interactables/ContentSceneDoor.h"

#include "core/SceneTransitionHub.h"
#include "lessons/CurriculumBrowser.h"

namespace lh {

std::string ContentSceneDoor::GetPromptText() const { return std::string(PromptPrefix) + Key; }

void ContentSceneDoor::Interact() {
    if (!Key.empty()) {
        // The key is spent: a scene needs a fresh key before the door enters it again.
        std::string key = std::move(Key);
        Key.clear();
        SceneTransitionHub::EnterContentScene(std::move(key));
        return;
    }
    if (CurriculumBrowser* browser = CurriculumBrowser::Instance.get()) browser->Open();
    HubInteractable::Interact();
}

} // namespace lh
