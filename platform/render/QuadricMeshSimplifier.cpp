/*
 * Reduces a mesh's triangles in working index lists while the source's vertices stay untouched.
 * Initialize copies the lists, SimplifyMesh shrinks them and logs a run, and ToMesh builds the
 * result. Calls to SimplifyMesh compound, since each starts from what the last one left: 100
 * triangles in one sub-mesh at 0.5 aim for 50, then 25. Vertices are read from the source at each
 * later step, so it must not change in between.
 */
#include "platform/render/QuadricMeshSimplifier.h"

#include <meshoptimizer.h>

#include <cfloat>
#include <cmath>

#include "platform/log/Debug.h"
#include "platform/render/MeshCompaction.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {

std::vector<QuadricMeshSimplifier::Run>& RunList() {
    static std::vector<QuadricMeshSimplifier::Run> runs;
    return runs;
}
const ResetWithRuntime runsReset{[] { RunList().clear(); }};

std::vector<std::vector<unsigned>> SubMeshesOf(const Mesh& mesh) {
    std::vector<std::vector<unsigned>> out;
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        std::vector<int> t = mesh.GetTriangles(i);
        out.emplace_back(t.begin(), t.end());
    }
    return out;
}

int TriangleCount(const std::vector<std::vector<unsigned>>& subMeshes) {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

} // namespace

const std::vector<QuadricMeshSimplifier::Run>& QuadricMeshSimplifier::Runs() { return RunList(); }

void QuadricMeshSimplifier::Initialize(std::shared_ptr<const Mesh> mesh) {
    if (!mesh) {
        Debug::LogError("QuadricMeshSimplifier.Initialize: there is no mesh to simplify");
        // Dropping the earlier source makes a later SimplifyMesh fail and ToMesh return an empty
        // mesh, rather than reuse the old one.
        source_.reset();
        subMeshes_.clear();
        return;
    }
    source_ = std::move(mesh);
    subMeshes_ = SubMeshesOf(*source_);
    copy_ = true;
}

void QuadricMeshSimplifier::SimplifyMesh(float quality) {
    if (!source_) {
        Debug::LogError("QuadricMeshSimplifier.SimplifyMesh: not initialized with a mesh");
        return;
    }
    const int before = TriangleCount(subMeshes_);
    // The negated comparison also catches NaN. Once cleared, the flag stays so until the next
    // Initialize, even if a later call keeps everything.
    if (!(quality >= 1.f)) copy_ = false;
    if (!(quality > 0.f)) {
        for (auto& s : subMeshes_) s.clear();
    } else if (quality < 1.f) {
        const auto& positions = source_->vertices();
        const unsigned lock = options.preserveBorderEdges ? unsigned{meshopt_SimplifyLockBorder} : 0u;
        for (auto& s : subMeshes_) {
            if (s.empty()) continue;
            const size_t triangles = s.size() / 3;
            // Rounding up leaves a target of at least one triangle for any positive quality: 5
            // triangles at 0.5 give 3, or 9 indices.
            const size_t target = 3 * static_cast<size_t>(std::ceil(quality * static_cast<float>(triangles)));
            std::vector<unsigned> out(s.size());
            const size_t count = meshopt_simplify(out.data(), s.data(), s.size(), &positions[0].x, positions.size(),
                                                  sizeof(Vector3), target, FLT_MAX, lock, nullptr);
            out.resize(count);
            s = std::move(out);
        }
    }
    RunList().push_back({options, quality, before, TriangleCount(subMeshes_)});
}

std::shared_ptr<Mesh> QuadricMeshSimplifier::ToMesh() const {
    if (!source_) return std::make_shared<Mesh>();
    if (copy_) {
        auto mesh = source_->Clone();
        // Clone appends a suffix to the name and copies the bind poses; both are undone to match
        // the compacted result below.
        mesh->setName(source_->name());
        mesh->setBindposes({});
        return mesh;
    }
    auto mesh = std::make_shared<Mesh>(source_->name());
    detail::BuildCompacted(*source_, subMeshes_, *mesh);
    return mesh;
}

} // namespace engine
