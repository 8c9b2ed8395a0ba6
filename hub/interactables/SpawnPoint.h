// A landing place of a hub scene: the pose the player takes on arriving through it. Every enabled
// point is listed in SpawnPoint::All, in the order the points were enabled, for the arrival lookup.
// Using a point as a door comes with the hub's interactables.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <vector>

namespace lh {

class SpawnPoint : public engine::MonoBehaviour {
public:
    static inline std::vector<engine::Ref<SpawnPoint>> All;
    static inline engine::ResetWithRuntime allReset_{All};

    // The scene this point stands in and the scene it leads to (SceneId values).
    int32_t HomeScene = 0;
    int32_t LinkedScene = 0;
    int32_t SpawnId = 0;
    // A stored pose, not the point's own transform.
    engine::Vector3 SpawnPosition{};
    engine::Vector3 SpawnRotation{}; // Euler angles, degrees

    void OnEnable() override { All.emplace_back(this); }
    void OnDisable() override;
};

} // namespace lh
