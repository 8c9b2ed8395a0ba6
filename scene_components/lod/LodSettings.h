// The switches every runtime level-of-detail group reads (level switching on or off, the distance
// multiplier, the tracked reference camera) and the stand-alone mesh simplification.
#pragma once

#include <memory>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/QuadricMeshSimplifier.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class LodSettings : public engine::MonoBehaviour {
public:
    // False: every group shows level 0.
    static inline bool Enabled = true;
    static inline engine::ResetWithRuntime enabledReset_{Enabled};
    // Scales every measured camera distance before it meets the level and cull distances.
    static inline float DistanceMultiplier = 1.f;
    static inline engine::ResetWithRuntime distanceMultiplierReset_{DistanceMultiplier};
    // Picked by LodCameraTracker; none while no camera qualifies.
    static inline engine::Ref<engine::Camera> ReferenceCamera;
    static inline engine::ResetWithRuntime referenceCameraReset_{[] { ReferenceCamera = nullptr; }};

    // Keeps `quality` percent of the triangles (aggressive: 40 % of that, at aggressiveness 12);
    // bind poses are copied when both isSkinned and keepBindPoses are set. Null for no source.
    static std::shared_ptr<engine::Mesh> SimplifyMesh(const std::shared_ptr<engine::Mesh>& source, bool isSkinned,
                                                      bool keepBindPoses, bool aggressive, bool smartLink,
                                                      float quality);
};

// The simplifier options every level-of-detail simplification uses: no preservation, the smallest
// vertex link distance, 100 iterations, automatic uv components.
engine::SimplificationOptions LodSimplificationOptions(bool smartLink, double aggressiveness);

} // namespace lh
