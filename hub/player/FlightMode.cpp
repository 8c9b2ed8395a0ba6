// The flight switch and its trail particles.
#include "hub/player/FlightMode.h"

#include "core/GameManager.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

namespace lh {

void FlightMode::Start() {
    Instance = this;
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>())
        systems.emplace_back(system);
    if (systems.empty()) return;
    perFrame_ = engine::Action<>::Bound(this, [systems] {
        const PlayerController* player = GameManager::CurrentPlayer();
        // Without a hub player there is nothing airborne to follow.
        const bool airborne = player && !player->Grounded;
        for (const engine::Ref<engine::ParticleSystem>& system : systems)
            if (engine::ParticleSystem* live = system.get()) live->emission.enabled = airborne;
    });
}

void FlightMode::Update() {
    if (perFrame_) perFrame_();
}

} // namespace lh
