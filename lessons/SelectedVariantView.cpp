/*
 * Switches between a filled state for a chosen variant and an empty state for null. A click on the
 * remove button clears the selector's choice and then comes back through Show to empty the view.
 */
#include "lessons/SelectedVariantView.h"

#include "hub/interactables/VariantSelector.h"
#include "lessons/ObjectInfoPanel.h"

#include <string>

namespace lh {

void SelectedVariantView::Show(const engine::GameObject* variant) {
    if (engine::Button* button = RemoveButton.get()) {
        // Show runs for each change, so without this a click would call OnRemoveClicked once per
        // earlier variant.
        button->onClick.RemoveAllListeners();
        button->gameObject()->SetActive(variant != nullptr);
        if (variant) button->onClick.AddListener(engine::Action<>(this, &SelectedVariantView::OnRemoveClicked));
    }
    if (Label) Label->setText(variant ? variant->name() : std::string());
    if (engine::Image* image = Image.get()) {
        image->sprite = variant ? SetSprite : EmptySprite;
        image->color = variant ? SetColor : EmptyColor;
    }
}

void SelectedVariantView::OnRemoveClicked() {
    ObjectInfoPanel* panel = ObjectInfoPanel::Instance.get();
    if (VariantSelector* selector = panel ? panel->Selector.get() : nullptr) selector->SelectVariant(nullptr);
    // Runs even when no panel or selector was found.
    Show(nullptr);
}

} // namespace lh
