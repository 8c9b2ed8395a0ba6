/*
 * Builds the option set for the quadric simplifier and runs one stand-alone simplification with
 * it. RuntimeLodGroup's own SimplifyMesh takes its options from the same function, so a change
 * there alters both paths.
 */
#include "scene_components/lod/LodSettings.h"

#include <limits>

#include "platform/log/Debug.h"

namespace lh {

engine::SimplificationOptions LodSimplificationOptions(bool smartLink, double aggressiveness) {
    engine::SimplificationOptions o;
    o.preserveBorderEdges = false;
    o.preserveUVSeamEdges = false;
    o.preserveUVFoldoverEdges = false;
    o.preserveSurfaceCurvature = false;
    o.enableSmartLink = smartLink;
    o.vertexLinkDistance = std::numeric_limits<double>::denorm_min();
    o.maxIterationCount = 100;
    o.aggressiveness = aggressiveness;
    o.manualUVComponentCount = false;
    return o;
}

std::shared_ptr<engine::Mesh> LodSettings::SimplifyMesh(const std::shared_ptr<engine::Mesh>& source, bool isSkinned,
                                                        bool keepBindPoses, bool aggressive, bool smartLink,
                                                        float quality) {
    if (!source) {
        engine::Debug::LogError("LodSettings.SimplifyMesh: there is no mesh to simplify");
        return nullptr;
    }
    engine::QuadricMeshSimplifier simplifier;
    simplifier.options = LodSimplificationOptions(smartLink, aggressive ? 12.0 : 7.0);
    const float factor = aggressive ? 0.4f : 1.f;
    simplifier.Initialize(source);
    // Turns percent into a share of the mesh: quality 50 gives 50 / 100 * 0.4 = 0.2 when
    // aggressive and 0.5 otherwise. The value is passed on without a clamp.
    simplifier.SimplifyMesh(quality / 100.f * factor);
    auto mesh = simplifier.ToMesh();
    if (isSkinned && keepBindPoses) mesh->setBindposes(source->bindposes());
    return mesh;
}

} // namespace lh
