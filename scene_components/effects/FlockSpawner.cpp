/*
 * Fills the scene with agents and draws the spawn sphere in the editor. Spawning happens in Awake
 * because FlockManager collects agents just once, in its Start, and would miss later ones. The
 * gizmo methods share one drawing routine and differ only in the mode they answer to.
 */
#include "scene_components/effects/FlockSpawner.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/render/Gizmos.h"
#include "scene_components/effects/FlockAgent.h"

namespace lh {

void FlockSpawner::Awake() {
    if (spawnCount < 1) return;
    if (!agentPrefab) {
        engine::Debug::LogError(std::string(MissingPrefabLog) + gameObject()->name());
        return;
    }
    for (int32_t i = 0; i < spawnCount; ++i) {
        engine::GameObject* made = engine::Instantiate(agentPrefab);
        if (!made) return;
        made->transform()->setPosition(transform()->position() + engine::Random::insideUnitSphere() * spawnRadius);
        made->transform()->setForward(engine::Random::insideUnitSphere());
        // An instance without a FlockAgent is still kept and placed, and the warning repeats for
        // each one.
        if (auto* agent = made->GetComponent<FlockAgent>()) agent->SetColour(colour);
        else engine::Debug::LogWarning(std::string(NotAnAgentLog) + gameObject()->name());
        if (parentToSpawner) made->transform()->SetParent(transform(), true);
    }
}

void FlockSpawner::DrawGizmo() const {
    engine::Gizmos::color = engine::Color(colour.r, colour.g, colour.b, 0.3f);
    engine::Gizmos::DrawSphere(transform()->position(), spawnRadius);
}

void FlockSpawner::OnDrawGizmos() const {
    if (gizmoMode == 1) DrawGizmo();
}

void FlockSpawner::OnDrawGizmosSelected() const {
    if (gizmoMode == 2) DrawGizmo();
}

} // namespace lh
