/*
 * Runs the flock in one pass per frame: it gathers the live agents, has the kernel compute their
 * sums, then moves them. Start fills the agent list only when both settings and shader are
 * present, and the empty list is what keeps Update from using either one when it is null. From
 * upload to read-back, record i belongs to live_[i], so the two must stay in the same order.
 */
#include "scene_components/effects/FlockManager.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/ComputeBuffer.h"
#include "scene_components/effects/FlockAgentData.h"
#include "scene_components/effects/FlockCompute.h"

namespace lh {

void FlockManager::Start() {
    if (!settings || !computeShader) {
        engine::Debug::LogError(std::string(MissingSetupLog) + gameObject()->name());
        return;
    }
    for (FlockAgent* agent : engine::FindObjectsOfType<FlockAgent>()) {
        agent->Initialize(settings, nullptr);
        agents.emplace_back(agent);
    }
}

void FlockManager::Update() {
    if (agents.empty()) return;
    live_.clear();
    for (const auto& agent : agents)
        if (agent) live_.push_back(agent.get());
    if (live_.empty()) return;
    const int n = static_cast<int>(live_.size());

    std::vector<FlockAgentData>& data = data_;
    data.assign(live_.size(), FlockAgentData{});
    for (size_t i = 0; i < live_.size(); ++i) {
        data[i].position = live_[i]->position;
        data[i].direction = live_[i]->forward;
    }
    auto buffer = std::make_shared<engine::ComputeBuffer>(n, static_cast<int>(sizeof(FlockAgentData)));
    buffer->SetData(data);
    computeShader->SetBuffer(0, FlockCompute::AgentsBuffer, buffer);
    computeShader->SetInt(FlockCompute::CountProperty, n);
    computeShader->SetFloat(FlockCompute::ViewRadiusProperty, settings->viewRadius);
    computeShader->SetFloat(FlockCompute::SeparationRadiusProperty, settings->separationRadius);
    // Rounds up so that the last partial group still runs: 1024 agents need 1 group, 1025 need 2.
    // The kernel ignores thread ids past the agent count.
    const int groups = (n + FlockCompute::ThreadGroupSize - 1) / FlockCompute::ThreadGroupSize;
    computeShader->Dispatch(0, groups, 1, 1);
    buffer->GetData(data);
    // All the sums were taken before any agent moves, so the order of these updates does not
    // affect them.
    for (size_t i = 0; i < live_.size(); ++i) {
        FlockAgent& agent = *live_[i];
        agent.flockHeading = data[i].flockHeading;
        agent.flockCentre = data[i].flockCentre;
        agent.separationHeading = data[i].separationHeading;
        agent.flockmateCount = data[i].flockmateCount;
        agent.UpdateAgent();
    }
    buffer->Release();
}

} // namespace lh
