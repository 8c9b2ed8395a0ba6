/*
 * Rewrites both labels from LodSettings::Enabled on each Update, so a flip made elsewhere shows
 * too; ToggleEnabled only changes that shared flag.
 */
#include "scene_components/lod/LodToggleUi.h"

#include <string>

#include "scene_components/lod/LodSettings.h"

namespace lh {

void LodToggleUi::Update() {
    const bool on = LodSettings::Enabled;
    if (engine::Text* t = primaryLabel) t->setText(std::string(on ? PrimaryOnText : PrimaryOffText));
    if (engine::Text* t = secondaryLabel) t->setText(std::string(on ? SecondaryOnText : SecondaryOffText));
}

void LodToggleUi::ToggleEnabled() { LodSettings::Enabled = !LodSettings::Enabled; }

} // namespace lh
