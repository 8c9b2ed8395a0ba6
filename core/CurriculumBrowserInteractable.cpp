/*
 * Opens the shared curriculum browser from a hub object and offers itself only while that browser
 * is closed. The browser is looked up on each call, so one created or destroyed later is taken
 * into account.
 */
#include "core/CurriculumBrowserInteractable.h"

#include "core/CoursePicker.h"
#include "lessons/CurriculumBrowser.h"

namespace lh {

bool CurriculumBrowserInteractable::CanInteract() const {
    const CurriculumBrowser* browser = CurriculumBrowser::Instance.get();
    return Available && enabled() && !(browser && browser->IsOpen());
}

void CurriculumBrowserInteractable::Interact() {
    if (CurriculumBrowser* browser = CurriculumBrowser::Instance.get()) browser->Open();
}

std::string CurriculumBrowserInteractable::GetPromptText() const { return std::string(CoursePicker::OpenActionText); }

} // namespace lh
