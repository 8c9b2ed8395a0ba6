// The mesh simplifier kit: quadric error decimation of a mesh to a fraction of its triangles, on
// meshoptimizer. Every run is recorded (options, fraction, triangles in and out) for tests to read.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace engine {

struct SimplificationOptions {
    // Only the border switch has a meshoptimizer knob (it locks border vertices); the other
    // preservation switches, smart linking and aggressiveness are kept as set and read by no one.
    bool preserveBorderEdges = false;
    bool preserveUVSeamEdges = false;
    bool preserveUVFoldoverEdges = false;
    bool preserveSurfaceCurvature = false;
    bool enableSmartLink = true;
    double vertexLinkDistance = std::numeric_limits<double>::epsilon();
    int maxIterationCount = 100;
    double aggressiveness = 7.0;
    bool manualUVComponentCount = false;
    int uvComponentCount = 2;
};

class QuadricMeshSimplifier {
public:
    struct Run {
        SimplificationOptions options;
        float quality = 0.f;
        int sourceTriangles = 0;
        int resultTriangles = 0;
    };

    SimplificationOptions options;

    // Takes the mesh to simplify; it is only read, here and later. Null logs an error.
    void Initialize(std::shared_ptr<const Mesh> mesh);
    // Keeps `quality` (a fraction) of each sub-mesh's triangles: at most 3 x ceil(quality x
    // triangles) indices (fraction x triangles in float), with an open error bound; the mesh's
    // topology (seams) can stop it short of that. 1 or more keeps all, 0 or less (or NaN) none.
    // Without a mesh it logs an error and does nothing.
    void SimplifyMesh(float quality);
    // A new mesh: the used vertices with all their streams, the sub-meshes, the source's index
    // format; no bind poses. Keeping everything, a copy of the source; without a source, empty.
    std::shared_ptr<Mesh> ToMesh() const;

    // Every SimplifyMesh since the runtime reset, in order.
    static const std::vector<Run>& Runs();

private:
    std::shared_ptr<const Mesh> source_;
    std::vector<std::vector<unsigned>> subMeshes_;
    bool copy_ = true; // nothing taken away yet: ToMesh is an exact copy
};

} // namespace engine
