// One flocking agent: steers each frame from the neighbourhood sums the manager hands it, an
// optional target and obstacle avoidance, then moves with its speed clamped.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "scene_components/effects/FlockSettings.h"

namespace lh {

class FlockAgent : public engine::MonoBehaviour {
public:
    std::shared_ptr<FlockSettings> settings;
    engine::Vector3 position{0.f, 0.f, 0.f};
    engine::Vector3 forward{0.f, 0.f, 1.f};
    engine::Vector3 velocity{0.f, 0.f, 0.f};
    // Overwritten every frame from the compute results.
    engine::Vector3 flockHeading{0.f, 0.f, 0.f};
    engine::Vector3 separationHeading{0.f, 0.f, 0.f};
    engine::Vector3 flockCentre{0.f, 0.f, 0.f};
    int32_t flockmateCount = 0;
    std::shared_ptr<engine::Material> material; // the first renderer's own instance
    engine::Ref<engine::Transform> cachedTransform;
    engine::Ref<engine::Transform> target; // optional

    void Awake() override;
    void Initialize(std::shared_ptr<FlockSettings> flockSettings, engine::Transform* targetTransform);
    void SetColour(const engine::Color& colour);
    // Does nothing before Initialize has given it settings.
    void UpdateAgent();

    engine::Vector3 SteerTowards(const engine::Vector3& v) const;
    bool IsHeadingForObstacle() const;
    // The first of the view directions (in world space) whose sphere cast meets nothing; forward
    // when every one is blocked.
    engine::Vector3 FindClearDirection() const;
};

} // namespace lh
