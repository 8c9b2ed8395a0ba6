// Renderer revealing.
#include "scene_components/effects/RendererRevealer.h"

#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"

#include <string>

namespace lh {

// Ties each message name to its method, so an event that knows only the name can call it.
void RendererRevealer::Awake() {
    RegisterMessage(std::string(ShowAllMessage), [this] { ShowAll(); });
    RegisterMessage(std::string(RevealIfPendingMessage), [this] { RevealIfPending(); });
}

void RendererRevealer::ShowAll() {
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(false)) r->setEnabled(true);
}

void RendererRevealer::RevealIfPending() {
    if (!revealPending) return;
    // Lowered before revealing, so one request reveals once and a later call does nothing until
    // the flag is set again.
    revealPending = false;
    ShowAll();
}

} // namespace lh
