// How a navigation mesh is baked from geometry: the agent it is made for and the voxel grid.
#pragma once

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;      // highest step the agent walks up
    float agentSlope = 45.0f;     // steepest walkable slope, degrees
    float voxelSize = 0.1666667f; // cell size on the ground plane (radius / 3, the engine's default)
    float voxelHeight = 0.1f;
    float minRegionArea = 2.0f; // smaller islands (square world units) are dropped
    // Corner rounding of the outline; 0 keeps the voxel outline.
    float maxEdgeError = 1.3f;
};

} // namespace engine
