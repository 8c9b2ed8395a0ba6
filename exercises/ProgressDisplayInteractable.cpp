/*
 * Opens the progress overview when the object is used and sets the lamps from the learner's
 * record; the lamp refresh doesn't depend on whether the object can be used.
 */
#include "exercises/ProgressDisplayInteractable.h"

#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "lessons/ProgressQuery.h"

namespace lh {

bool ProgressDisplayInteractable::CanInteract() const {
    const ProgressQuery* query = ProgressQuery::Instance.get();
    GameManager* manager = GameManager::Instance.get();
    const HubMenuController* menu = manager ? manager->Menu.get() : nullptr;
    // A missing query or menu doesn't block use; each counts against it only when present.
    return Available && enabled() && !(query && query->IsOpen()) && !(menu && menu->IsEditMode);
}

void ProgressDisplayInteractable::Interact() {
    if (ProgressQuery* query = ProgressQuery::Instance.get()) query->Open();
}

void ProgressDisplayInteractable::RefreshLamps() {
    for (size_t i = 0; i < Lamps.size(); ++i)
        if (engine::Renderer* lamp = Lamps[i].get())
            lamp->setEnabled(ProgressQuery::HasRecordBeyond(static_cast<int32_t>(i) + 1));
}

} // namespace lh
