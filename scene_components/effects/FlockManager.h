// Drives every flock agent of the scene: each frame the agents' positions and directions go to a
// compute buffer, the flock kernel fills in the neighbourhood sums, and each agent steers by them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/render/ComputeShader.h"
#include "scene_components/effects/FlockAgent.h"
#include "scene_components/effects/FlockAgentData.h"
#include "scene_components/effects/FlockSettings.h"

namespace lh {

class FlockManager : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingSetupLog = "FlockManager: needs its settings and compute shader; idle on ";

    std::shared_ptr<FlockSettings> settings;
    std::shared_ptr<engine::ComputeShader> computeShader;
    // The active agents at start; later ones are not added, destroyed ones are passed over.
    std::vector<engine::Ref<FlockAgent>> agents;

    void Start() override;
    // Stops while there is no live agent: no empty buffer, no dispatch.
    void Update() override;

private:
    std::vector<FlockAgent*> live_;
    std::vector<FlockAgentData> data_;
};

} // namespace lh
