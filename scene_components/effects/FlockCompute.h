// The flock's compute shader asset and its kernels. For agent i and every other agent j, with
// o = pos j - pos i and s = |o|^2: s < viewRadius^2 adds 1 to the count, dir j to the heading and
// pos j to the centre; 0 < s < separationRadius^2 takes o / s from the separation heading.
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/ComputeShader.h"
#include "scene_components/effects/FlockAgentData.h"

namespace lh {

struct FlockCompute {
    static constexpr std::string_view ShaderName = "FlockCompute";
    // Kernel 0 buckets the agents in a grid; kernel 1 visits every pair. Both add each agent's
    // neighbours in ascending index order, so their float sums agree bit for bit.
    static constexpr std::string_view GridKernel = "CSMain";
    static constexpr std::string_view PairsKernel = "CSMainAllPairs";
    static constexpr std::string_view AgentsBuffer = "agents";
    static constexpr std::string_view CountProperty = "numAgents";
    static constexpr std::string_view ViewRadiusProperty = "viewRadius";
    static constexpr std::string_view SeparationRadiusProperty = "separationRadius";
    static constexpr int ThreadGroupSize = 1024;

    // The asset, with its kernels registered.
    static std::shared_ptr<engine::ComputeShader> CreateShader();
    static void RegisterKernels();
};

} // namespace lh
