// Places a number of flock agents at random in a sphere around itself, facing random ways.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"

namespace lh {

class FlockSpawner : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingPrefabLog = "FlockSpawner: no agent prefab on ";
    static constexpr std::string_view NotAnAgentLog = "FlockSpawner: the agent prefab has no FlockAgent on ";

    std::shared_ptr<engine::Prefab> agentPrefab; // a prefab with a FlockAgent
    float spawnRadius = 10.f;
    int32_t spawnCount = 10;
    engine::Color colour;
    int32_t gizmoMode = 0; // 0 none, 1 always, 2 when selected
    bool parentToSpawner = true;

    void Awake() override;
    // Editor messages: the spawn sphere, drawn by the one that gizmoMode selects.
    void OnDrawGizmos() const;
    void OnDrawGizmosSelected() const;
    void DrawGizmo() const;
};

} // namespace lh
