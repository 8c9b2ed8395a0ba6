// The voxelizer on a closed unit cube: counts, extents, the filled cells, the log, the shared
// cache, empty columns, the restored pose and the refused size; and the cells it draws. The
// collider tool's inside probe on the same cube.
#include "tests/support/EngineTest.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gizmos.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scene_components/tools/MeshColliderTool.h"
#include "scene_components/tools/MeshVoxelizer.h"

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::MeshVoxelizer;

// A closed cube of edge `edge` about the origin, each triangle wound to face outwards.
std::shared_ptr<engine::Mesh> Cube(float edge = 1.f) {
    // Half the edge. With the default edge of 1 the faces lie at -0.5 and 0.5 on each axis.
    const float h = edge / 2.f;
    std::vector<Vector3> v;
    std::vector<int> tris;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-h, h}) {
            Vector3 quad[4];
            const float uv[4][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
            for (int k = 0; k < 4; ++k) {
                float p[3];
                p[axis] = side;
                // The other two axes follow in a cycle: for axis 1 they are 2 and then 0. The quad
                // therefore turns the same way about its axis on both sides of the cube.
                p[(axis + 1) % 3] = uv[k][0];
                p[(axis + 2) % 3] = uv[k][1];
                quad[k] = Vector3(p[0], p[1], p[2]);
            }
            // Taken before the four corners are added, so the indices below refer to this face's
            // own vertices. Faces share none, which makes 24 vertices and 12 triangles in all.
            const int base = static_cast<int>(v.size());
            for (const Vector3& q : quad) v.push_back(q);
            // Front faces wind clockwise seen from outside: cross(b - a, c - a) points outwards.
            const Vector3 n = Vector3::Cross(quad[1] - quad[0], quad[2] - quad[0]);
            // The cross product points along the positive axis for both sides, and its dot product
            // with a corner has the sign of `side`. The face at -h therefore takes the flipped
            // order. The test relies on the cube being centred on the origin.
            const bool outward = Vector3::Dot(n, quad[0]) > 0.f;
            const int order[6] = {0, 1, 2, 0, 2, 3};
            const int flipped[6] = {0, 2, 1, 0, 3, 2};
            for (int k = 0; k < 6; ++k) tris.push_back(base + (outward ? order[k] : flipped[k]));
        }
    }
    auto mesh = std::make_shared<engine::Mesh>("Cube");
    mesh->setVertices(v);
    mesh->setTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

class MeshVoxelizerTest : public lh::test::EngineTest {
protected:
    // The collider gets the same mesh as the filter. Objects made from one mesh also share one
    // cache entry, because the cache is keyed by the mesh pointer.
    GameObject* CubeObject(std::shared_ptr<engine::Mesh> mesh) {
        auto* go = GameObject::Create("Cube");
        go->AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<engine::MeshCollider>()->setSharedMesh(mesh);
        return go;
    }
    std::shared_ptr<engine::Mesh> mesh = Cube();
};

TEST_F(MeshVoxelizerTest, UnitCubeAtHalfCellsFillsTheEightInnerCells) {
    auto* go = CubeObject(mesh);
    auto* voxelizer = go->AddComponent<MeshVoxelizer>();
    auto data = voxelizer->Voxelize(go->transform(), 0.5f, 0);
    ASSERT_TRUE(data);
    // An edge of 1 takes two cells of 0.5, and one empty cell is added on each side, which makes
    // 4. The bounds grow by the same cell, from -0.5 out to -1.
    EXPECT_EQ(data->dimensions, lh::Int3(4, 4, 4));
    EXPECT_EQ(data->bytesX, 1);
    // Cells are packed as bits along x, so four of them fit in one byte; 1 * 4 * 4 gives 16 bytes.
    EXPECT_EQ(data->grid.size(), 16u);
    EXPECT_EQ(data->bounds.min(), Vector3(-1.f, -1.f, -1.f));
    EXPECT_EQ(data->bounds.max(), Vector3(1.f, 1.f, 1.f));
    int filled = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) {
                // Indices 1 and 2 cover -0.5 to 0.5, the cube itself; 0 and 3 are the padding.
                const bool inner = x >= 1 && x <= 2 && y >= 1 && y <= 2 && z >= 1 && z <= 2;
                EXPECT_EQ(data->Filled(x, y, z), inner) << x << y << z;
                filled += data->Filled(x, y, z) ? 1 : 0;
            }
    EXPECT_EQ(filled, 8);
    EXPECT_TRUE(log.Contains("Cube cells 8"));
    EXPECT_TRUE(log.Contains("(1, 1, 1) -> (2, 2, 2) cells (4, 4, 4)"));
    EXPECT_EQ(MeshVoxelizer::Cache().at(mesh.get()), data);
}

TEST_F(MeshVoxelizerTest, RebuildReplacesTheCacheAndOneMeshSharesAnEntry) {
    auto* first = CubeObject(mesh);
    auto* second = CubeObject(mesh);
    second->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    auto* voxelizer = first->AddComponent<MeshVoxelizer>();
    auto a = voxelizer->Voxelize(first->transform(), 0.5f, 0);
    auto b = voxelizer->Voxelize(second->transform(), 0.5f, 0);
    // Both results are still held here, so their addresses cannot be reused and comparing the
    // pointers really tells a new build from an old one. The same goes for `b` further down.
    EXPECT_NE(a, b);
    EXPECT_EQ(MeshVoxelizer::Cache().size(), 1u);
    EXPECT_EQ(MeshVoxelizer::Cache().at(mesh.get()), b);
    // The build flag is served once per request from Update.
    voxelizer->voxelSize = 0.5f;
    voxelizer->build = true;
    Step();
    EXPECT_FALSE(voxelizer->build);
    EXPECT_NE(MeshVoxelizer::Cache().at(mesh.get()), b);
}

TEST_F(MeshVoxelizerTest, PoseParentScaleAndLayerAreRestored) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->setPosition(Vector3(0.f, 5.f, 0.f));
    auto* go = CubeObject(mesh);
    go->transform()->SetParent(parent->transform());
    go->transform()->setLocalPosition(Vector3(1.f, 2.f, 3.f));
    go->transform()->setLocalScale(Vector3(2.f, 1.f, 3.f));
    go->transform()->setRotation(engine::Quaternion::Euler(0.f, 30.f, 0.f));
    go->setLayer(4);
    // The world pose is noted before the build, because the object is taken away from its parent
    // and put back, and the local values alone would not show a slip there.
    const Vector3 position = go->transform()->position();
    const engine::Quaternion rotation = go->transform()->rotation();
    auto data = go->AddComponent<MeshVoxelizer>()->Voxelize(go->transform(), 0.5f, 9);
    ASSERT_TRUE(data);
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    EXPECT_NEAR((go->transform()->position() - position).magnitude(), 0.f, 1e-5f);
    EXPECT_NEAR(engine::Quaternion::Angle(go->transform()->rotation(), rotation), 0.f, 1e-2f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2.f, 1.f, 3.f));
    EXPECT_EQ(go->layer(), 4);
    // Built on its own layer with the object at the origin: the same eight cells.
    int filled = 0;
    // The count also shows that the scale is set aside during the build. With (2, 1, 3) kept, the
    // cube would span 4 * 2 * 6 cells, 48 instead of eight.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            for (int z = 0; z < 4; ++z) filled += data->Filled(x, y, z) ? 1 : 0;
    EXPECT_EQ(filled, 8);
}

TEST_F(MeshVoxelizerTest, SizeZeroIsRefusedBeforeAnythingChanges) {
    auto* parent = GameObject::Create("Parent");
    auto* go = CubeObject(mesh);
    go->transform()->SetParent(parent->transform());
    go->transform()->setPosition(Vector3(1.f, 2.f, 3.f));
    // Zero and a negative size take the same refusal. The layer 3 passed along must not show up on
    // the object, and neither may a changed parent or position.
    for (float size : {0.f, -1.f}) {
        EXPECT_FALSE(go->AddComponent<MeshVoxelizer>()->Voxelize(go->transform(), size, 3));
        EXPECT_EQ(go->transform()->parent(), parent->transform());
        EXPECT_EQ(go->transform()->position(), Vector3(1.f, 2.f, 3.f));
        EXPECT_EQ(go->layer(), 0);
    }
    EXPECT_TRUE(MeshVoxelizer::Cache().empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "voxel size"));
}

TEST_F(MeshVoxelizerTest, AColumnTouchedAtOnePointStaysEmpty) {
    // An open mesh: a single square facing -Z at z = 0. Each column through it finds one hit.
    auto open = std::make_shared<engine::Mesh>("Open");
    open->setVertices(
        {Vector3(-0.5f, -0.5f, 0.f), Vector3(0.5f, -0.5f, 0.f), Vector3(0.5f, 0.5f, 0.f), Vector3(-0.5f, 0.5f, 0.f)});
    open->setTriangles(std::vector<int>{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});
    open->RecalculateBounds();
    auto* go = GameObject::Create("Open");
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(open);
    go->AddComponent<engine::MeshRenderer>();
    // Only one face of the two-sided square takes part: the collider keeps the first winding.
    go->AddComponent<engine::MeshCollider>()->SetTriangles(open->vertices(), std::vector<int>{0, 1, 2, 0, 2, 3});
    auto data = go->AddComponent<MeshVoxelizer>()->Voxelize(go->transform(), 0.5f, 0);
    ASSERT_TRUE(data);
    // An empty grid is still returned, unlike the null for a refused size. Comparing whole bytes
    // covers the unused bits of each byte as well.
    for (uint8_t byte : data->grid) EXPECT_EQ(byte, 0);
    EXPECT_TRUE(log.Contains("Open cells 0"));
}

TEST_F(MeshVoxelizerTest, DrawVoxelsUsesTheSizeItIsGiven) {
    auto* go = CubeObject(mesh);
    auto* voxelizer = go->AddComponent<MeshVoxelizer>();
    voxelizer->Voxelize(go->transform(), 0.5f, 0);
    // Changed after the build, so the grid still comes from cells of 0.5 while the drawing steps
    // by 0.25. The first cell's centre is then at -0.625 on each axis, where the build size would
    // put it at -0.25.
    voxelizer->voxelSize = 0.25f;
    voxelizer->OnDrawGizmos();
    const auto& drawn = engine::Gizmos::Recorded();
    ASSERT_EQ(drawn.size(), 9u); // the bounds, then the eight cells
    EXPECT_EQ(drawn[0].b, Vector3(1.f, 1.f, 1.f));
    EXPECT_EQ(drawn[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(drawn[1].b, Vector3(0.25f, 0.25f, 0.25f));
    // Cell (1, 1, 1) from the padded corner -1 in steps of the new size.
    EXPECT_EQ(drawn[1].a, Vector3(-1.f + 0.25f + 0.125f, -1.f + 0.25f + 0.125f, -1.f + 0.25f + 0.125f));
    EXPECT_EQ(engine::Gizmos::color, engine::Color(1, 1, 1, 1));
}

TEST_F(MeshVoxelizerTest, ColliderProbeIsRedOutsideAndTurnsBackFacesOffAgain) {
    auto* cube = CubeObject(mesh);
    auto* probe = GameObject::Create("Probe");
    auto* tool = probe->AddComponent<lh::MeshColliderTool>();
    tool->target = cube->GetComponent<engine::Renderer>();
    // The probe looks along -X and meets the +X face at 0.5. Its y and z differ so that the hit
    // stays clear of the diagonal y = z, the edge shared by that face's two triangles.
    probe->transform()->setPosition(Vector3(2.f, 0.1f, 0.2f));
    tool->OnDrawGizmos();
    {
        const auto& drawn = engine::Gizmos::Recorded();
        ASSERT_EQ(drawn.size(), 2u); // the normal at the hit, then the probe (no triangle pass without a filter)
        EXPECT_EQ(drawn[0].color, engine::Color(1, 0, 0, 1));
        EXPECT_NEAR((drawn[0].a - Vector3(0.5f, 0.1f, 0.2f)).magnitude(), 0.f, 1e-4f);
        EXPECT_EQ(drawn[1].color, engine::Color(1, 1, 1, 1));
        // The flag is global to the physics queries, so leaving it on would change what other
        // raycasts hit.
        EXPECT_FALSE(engine::Physics::queriesHitBackfaces);
    }
    // Nothing along -X: a red probe of 1000, and the flag off again after the triangle pass too.
    engine::Gizmos::Clear();
    // On the far side of the cube, looking away from it, so the ray runs its full 1000 units from
    // -5 to -1005.
    probe->transform()->setPosition(Vector3(-5.f, 0.f, 0.f));
    // The filter switches on the triangle pass, which gives the back-face flag a second way
    // through the method to be checked on.
    probe->AddComponent<engine::MeshFilter>();
    tool->OnDrawGizmos();
    const auto& drawn = engine::Gizmos::Recorded();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(drawn[0].b, Vector3(-1005.f, 0.f, 0.f));
    EXPECT_FALSE(engine::Physics::queriesHitBackfaces);
}

TEST_F(MeshVoxelizerTest, ColliderProbeInsideTheCubeIsGreen) {
    auto* cube = CubeObject(mesh);
    auto* probe = GameObject::Create("Probe");
    auto* tool = probe->AddComponent<lh::MeshColliderTool>();
    tool->target = cube->GetComponent<engine::Renderer>();
    // From inside, the ray reaches the -X face from behind. It finds that face just because back
    // faces count during the query, and this is how the tool tells inside from outside.
    probe->transform()->setPosition(Vector3(0.1f, 0.1f, 0.2f));
    tool->OnDrawGizmos();
    const auto& drawn = engine::Gizmos::Recorded();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, engine::Color(0, 1, 0, 1));
    EXPECT_NEAR((drawn[0].a - Vector3(-0.5f, 0.1f, 0.2f)).magnitude(), 0.f, 1e-4f);
    // The face's own outward normal at the exit.
    EXPECT_NEAR((drawn[0].b - Vector3(-1.5f, 0.1f, 0.2f)).magnitude(), 0.f, 1e-4f);
    EXPECT_FALSE(engine::Physics::queriesHitBackfaces);
}

TEST_F(MeshVoxelizerTest, ColliderToolOutlinesOnlyTheTrianglesAnotherColliderTouches) {
    // The target renders the cube but has no collider of its own; a small box sits on its +X face.
    auto* cube = GameObject::Create("Cube");
    // Without a collider on the cube itself, whatever touches a triangle has to be the blocker.
    cube->AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto* renderer = cube->AddComponent<engine::MeshRenderer>();
    auto* blocker = GameObject::Create("Blocker");
    blocker->transform()->setPosition(Vector3(0.5f, 0.f, 0.f));
    // The box spans 0.4 to 0.6 in x and -0.1 to 0.1 in y and z. It lies across the diagonal of the
    // +X face, so it touches both triangles there and stays clear of the other five faces.
    blocker->AddComponent<engine::BoxCollider>()->size = Vector3(0.2f, 0.2f, 0.2f);
    auto* probe = GameObject::Create("Probe");
    probe->AddComponent<engine::MeshFilter>();
    auto* tool = probe->AddComponent<lh::MeshColliderTool>();
    tool->target = renderer;
    // High enough that the ray misses both the cube and the blocker, which leaves a single record
    // for the probe.
    probe->transform()->setPosition(Vector3(-5.f, 3.f, 3.f));
    tool->OnDrawGizmos();
    const auto& drawn = engine::Gizmos::Recorded();
    ASSERT_EQ(drawn.size(), 1u + 2u * 4u); // the probe, then the +X face's two triangles
    // Each touched triangle adds four records, and each of them has to lie in the plane x = 0.5.
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].color, engine::Color(1, 0, 0, 1));
        EXPECT_NEAR(drawn[i].a.x, 0.5f, 1e-4f) << i;
        EXPECT_NEAR(drawn[i].b.x, 0.5f, 1e-4f) << i;
    }
    // Cube() writes the +X face second of six, so untouched triangles follow it and set the colour
    // back to green.
    EXPECT_EQ(engine::Gizmos::color, engine::Color(0, 1, 0, 1)); // the last triangle was clear
    EXPECT_FALSE(engine::Physics::queriesHitBackfaces);
}

TEST_F(MeshVoxelizerTest, ColliderToolBuildsItsTestMeshOnRequest) {
    auto* go = GameObject::Create("Tool");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* collider = go->AddComponent<engine::MeshCollider>();
    auto* tool = go->AddComponent<lh::MeshColliderTool>();
    // The mesh is built when the next frame serves this request, and the flag is cleared so that
    // one request gives one build.
    tool->rebuildMesh = true;
    Step();
    EXPECT_FALSE(tool->rebuildMesh);
    ASSERT_TRUE(filter->sharedMesh());
    EXPECT_EQ(filter->sharedMesh()->name(), lh::MeshColliderTool::testMeshName);
    // Three vertices for each of the two triangles, with none shared. The collider's count shows
    // that it received the new mesh as well as the filter.
    EXPECT_EQ(filter->sharedMesh()->vertices().size(), 6u);
    EXPECT_EQ(collider->triangleCount(), 2);
}

} // namespace
