// The simplifier kit on meshoptimizer: triangle budgets per sub-mesh, the source left alone, every
// vertex stream carried with its vertex; and the engine's mesh optimisation.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/QuadricMeshSimplifier.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GridMesh.h"

using namespace engine;
using lh::test::EngineTest;
using lh::test::MakeGridMesh;
using lh::test::TriangleCount;

namespace {

// Tests the reduction of a grid mesh with two sub-meshes to a fraction of its triangles, and the
// mesh's own reordering and cloning. A simplifier is given a source, then a fraction, and then
// builds a new mesh, while a shared list of runs records the triangle counts. The grid's uvs,
// tangents and weights can be computed from a vertex's position, so a result can be checked
// however its vertices were renumbered.
class SimplifierTest : public EngineTest {};

// Every vertex of `mesh` still carries the uv, tangent and weights of its own position.
void ExpectStreamsFollowVertices(const Mesh& mesh, int n) {
    // The sizes are asserted first because the loop indexes each stream by vertex number.
    ASSERT_EQ(mesh.uv().size(), mesh.vertices().size());
    ASSERT_EQ(mesh.tangents().size(), mesh.vertices().size());
    ASSERT_EQ(mesh.boneWeights().size(), mesh.vertices().size());
    ASSERT_EQ(mesh.normals().size(), mesh.vertices().size());
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        const Vector3& p = mesh.vertices()[i];
        // Compared exactly against the value computed from the position, so a stream reordered
        // differently from the vertices fails.
        EXPECT_EQ(mesh.uv()[i], lh::test::GridUv(p, n)) << i;
        EXPECT_EQ(mesh.tangents()[i].z, lh::test::GridTangent(p).z) << i;
        EXPECT_EQ(mesh.boneWeights()[i], lh::test::GridWeight(p)) << i;
    }
}

TEST_F(SimplifierTest, EachSubMeshKeepsAtMostItsShareAndTheSourceStaysAsItWas) {
    // 20 * 20 cells of two triangles make 800, or 400 in each sub-mesh.
    auto source = MakeGridMesh(20);
    const auto before = source->triangles();
    for (float fraction : {0.3f, 0.5f, 0.05f}) {
        QuadricMeshSimplifier s;
        s.Initialize(source);
        s.SimplifyMesh(fraction);
        auto mesh = s.ToMesh();
        ASSERT_NE(mesh, source);
        ASSERT_EQ(mesh->subMeshCount(), 2);
        for (int i = 0; i < 2; ++i) {
            const int kept = static_cast<int>(mesh->GetTriangles(i).size() / 3);
            // The budget holds for each sub-mesh, not just the total: at 0.5 each may keep 200.
            // Rounding up means a tiny fraction still allows one triangle.
            EXPECT_LE(kept, static_cast<int>(std::ceil(fraction * 400))) << fraction;
            EXPECT_GT(kept, 0) << fraction;
        }
        // Vertices that no remaining triangle uses must leave the result too.
        EXPECT_LT(mesh->vertexCount(), source->vertexCount());
        EXPECT_EQ(mesh->indexFormat(), source->indexFormat());
        EXPECT_TRUE(mesh->bindposes().empty()); // the caller copies them when it wants them
        ExpectStreamsFollowVertices(*mesh, 20);
    }
    EXPECT_EQ(source->triangles(), before);
    EXPECT_EQ(source->vertexCount(), 21 * 21);
    // The list gathers runs across simplifier objects in order, so entry 0 belongs to the fraction
    // 0.3.
    ASSERT_EQ(QuadricMeshSimplifier::Runs().size(), 3u);
    EXPECT_EQ(QuadricMeshSimplifier::Runs()[0].sourceTriangles, 800);
    EXPECT_LE(QuadricMeshSimplifier::Runs()[0].resultTriangles, 2 * static_cast<int>(std::ceil(0.3f * 400)));
}

TEST_F(SimplifierTest, OneOrMoreCopiesZeroEmptiesAndTheIndexFormatStays) {
    auto source = MakeGridMesh(4);
    // 25 vertices would fit 16-bit indices, so a 32-bit result shows that the format comes from
    // the source and not from the size.
    source->setIndexFormat(IndexFormat::UInt32);
    // The 4 by 4 grid has 32 triangles. Fractions above 1 act like 1 and negative ones like 0. NaN
    // makes ordinary comparisons false, so it needs a case of its own; it also gives an empty
    // mesh.
    struct Case {
        float fraction;
        int triangles;
    } cases[] = {{1.f, 32}, {2.5f, 32}, {0.f, 0}, {-1.f, 0}, {NAN, 0}};
    for (const Case& c : cases) {
        QuadricMeshSimplifier s;
        s.Initialize(source);
        s.SimplifyMesh(c.fraction);
        auto mesh = s.ToMesh();
        EXPECT_EQ(TriangleCount(*mesh), c.triangles) << c.fraction;
        // An emptied mesh keeps both sub-mesh slots, so indices into them stay valid.
        EXPECT_EQ(mesh->subMeshCount(), 2);
        EXPECT_EQ(mesh->indexFormat(), IndexFormat::UInt32);
        if (c.triangles == 0) EXPECT_EQ(mesh->vertexCount(), 0);
        else EXPECT_EQ(mesh->GetTriangles(1), source->GetTriangles(1));
    }
}

TEST_F(SimplifierTest, WithoutAMeshItLogsAndBuildsAnEmptyMesh) {
    QuadricMeshSimplifier s;
    s.Initialize(nullptr);
    s.SimplifyMesh(0.5f);
    // Even without a source the result is a mesh object, not null, so callers can use it directly.
    EXPECT_EQ(s.ToMesh()->vertexCount(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_TRUE(QuadricMeshSimplifier::Runs().empty());
}

TEST_F(SimplifierTest, OptimizeKeepsTheTrianglesAndCarriesEveryStream) {
    auto mesh = MakeGridMesh(6);
    // An unused vertex goes; the triangles keep their corners.
    auto v = mesh->vertices();
    const int before = TriangleCount(*mesh);
    std::vector<Vector3> corners;
    // Stored as positions, because the indices are renumbered and could not be compared
    // afterwards.
    for (int i : mesh->GetTriangles(1)) corners.push_back(v[static_cast<size_t>(i)]);
    mesh->Optimize();
    EXPECT_EQ(TriangleCount(*mesh), before);
    // 7 * 7 grid points: each one is in use, so none may be dropped.
    EXPECT_EQ(mesh->vertexCount(), 49);
    ExpectStreamsFollowVertices(*mesh, 6);
    std::vector<Vector3> after;
    for (int i : mesh->GetTriangles(1)) after.push_back(mesh->vertices()[static_cast<size_t>(i)]);
    // The cache order may rotate triangles and reorder them; the set of corners stays.
    auto key = [](const Vector3& p) { return p.x * 100 + p.z; };
    std::vector<float> a, b;
    for (auto& p : corners) a.push_back(key(p));
    for (auto& p : after) b.push_back(key(p));
    // Sorted lists rather than sets, so a corner shared by several triangles must turn up just as
    // often as before.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

TEST_F(SimplifierTest, CloneCarriesTheNewStreams) {
    auto mesh = MakeGridMesh(2);
    auto copy = mesh->Clone();
    EXPECT_EQ(copy->tangents().size(), mesh->tangents().size());
    EXPECT_EQ(copy->boneWeights(), mesh->boneWeights());
    EXPECT_EQ(copy->bindposes().size(), 2u);
}

} // namespace
