/*
 * Stores the material's colour on the first enable, writes it back on later ones, and runs flashes
 * as coroutines over one shared settings record.
 */
#include "minigames/table_game/ColorFlash.h"

#include "platform/log/Debug.h"
#include "platform/render/Material.h"

namespace lh::table_game {

void ColorFlash::CaptureOrRestore() {
    engine::Renderer* renderer = values->targetRenderer.get();
    if (!renderer) {
        engine::Debug::LogError("ColorFlash: the renderer is not set; nothing flashes.");
        return;
    }
    const std::shared_ptr<engine::Material> material = renderer->material();
    if (!material) return;
    // Captured once only: a later enable may find a half-flashed colour, and storing that would
    // make the tint the base.
    if (!captured) {
        values->baseColour = material->GetColor(ColourBlinkSettings::colourProperty);
        captured = true;
    } else {
        material->SetColor(ColourBlinkSettings::colourProperty, values->baseColour);
    }
}

void ColorFlash::Flash() { StartCoroutine(FlashRoutine()); }

engine::Coroutine ColorFlash::FlashRoutine() { return ColourBlinkRoutine(values); }

} // namespace lh::table_game
