// A computed path on the navigation mesh: its corners and whether it reaches the target. Callers
// keep one and hand it to each query, so repeated queries reuse its storage.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {

// The engine's numbers.
enum class NavMeshPathStatus : int32_t {
    PathComplete = 0, // reaches the target
    PathPartial = 1,  // ends at the reachable point closest to the target
    PathInvalid = 2,  // no path: start or target off the mesh, or no mesh
};

class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    // Copies as many corners as fit; returns how many were copied.
    int GetCornersNonAlloc(std::span<Vector3> results) const;
    void ClearCorners() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the straight segments between the corners.
    float Length() const;

public: // filled by the queries
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

} // namespace engine
