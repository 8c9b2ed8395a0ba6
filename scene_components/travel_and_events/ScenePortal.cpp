// Portal entry, exit and use.
#include "scene_components/travel_and_events/ScenePortal.h"

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/Collider.h"
#include "scene_components/travel_and_events/ScreenFader.h"
#include "scene_components/travel_and_events/SpawnTeleporter.h"

namespace lh {

// Remembers whether the configured player is inside the trigger and turns an entry, the joystick
// button or a call to Use into travel. Both trigger callbacks filter through IsPlayer, and the
// three ways in meet in Travel, which picks the teleporter or the scene loader.
bool ScenePortal::IsPlayer(const engine::Collider* other) const {
    return other && player && other->gameObject() == player.get();
}

void ScenePortal::OnTriggerEnter(engine::Collider* other) {
    if (!IsPlayer(other)) return;
    playerInside = true;
    // An entry turned away here is not retried: an OnEnter portal needs the player to leave and
    // enter again.
    if (ScreenFader::IsFading() || SceneTravelLoader::IsLoading() || activation != PortalActivation::OnEnter) return;
    Travel();
}

void ScenePortal::OnTriggerExit(engine::Collider* other) {
    if (IsPlayer(other)) playerInside = false;
}

void ScenePortal::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Joystick1Button0) && playerInside &&
        activation == PortalActivation::Manual)
        Travel();
}

void ScenePortal::Use() {
    if (playerInside && activation == PortalActivation::Manual) Travel();
}

// Lets Use and the button work without a trigger entry; the mark stays until the player's exit.
void ScenePortal::SetPlayerInside() {
    if (activation == PortalActivation::Manual) playerInside = true;
}

void ScenePortal::Travel() {
    if (travelKind == PortalTravelKind::Teleport) {
        SpawnTeleporter::TeleportTo(player.get(), destination.get());
        return;
    }
    SceneTravelLoader::Travel(this);
}

} // namespace lh
