// The inside-out collider: every sub-mesh kept with its triangles flipped, normals negated,
// vertices as they were, large meshes still on 32-bit indices, and no mesh filter left alone.
#include "core/MeshColliderBuilder.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::MeshColliderBuilder;

// Builds small meshes by hand, lets MeshColliderBuilder run for a frame or two, and then compares
// its InvertedMesh and the collider with the source. The mesh goes in through a MeshFilter, and
// the result is read from both the builder and the MeshCollider beside it. Winding is checked
// through index order and, for one mesh, through raycasts against an ordinary collider of the same
// shape. The last case gives the collider its own triangles and no filter, so that a builder with
// nothing to read can be seen to change nothing.
class InvertedCollider : public lh::test::EngineTest {};

TEST_F(InvertedCollider, EachSubMeshIsFlippedAndTheNormalsTurnInward) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({{-1.f, 0.f, -1.f}, {-1.f, 0.f, 1.f}, {1.f, 0.f, 1.f}, {1.f, 0.f, -1.f}});
    // The third normal has three non-zero parts and is not of unit length, so a result of (-0.5,
    // -0.5, 1) shows that each part is negated and nothing is normalised.
    mesh->setNormals({{0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}, {0.5f, 0.5f, -1.f}, {0.f, 1.f, 0.f}});
    mesh->setSubMeshCount(2);
    const int first[] = {0, 1, 2};
    const int second[] = {0, 2, 3};
    mesh->SetTriangles(first, 0);
    mesh->SetTriangles(second, 1);

    auto* plain = GameObject::Create("Plain");
    plain->AddComponent<engine::MeshCollider>()->setSharedMesh(mesh);
    auto* dome = GameObject::Create("Dome");
    dome->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    dome->AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    // This collider gets no mesh here; the one found on it after the steps was put there by the
    // builder.
    auto* collider = dome->AddComponent<engine::MeshCollider>();
    dome->AddComponent<MeshColliderBuilder>();
    Step(2);

    ASSERT_NE(dome->GetComponent<MeshColliderBuilder>()->InvertedMesh, nullptr);
    const engine::Mesh& inverted = *dome->GetComponent<MeshColliderBuilder>()->InvertedMesh;
    ASSERT_EQ(inverted.subMeshCount(), 2);
    // A flip swaps the first two indices of a triangle: 0, 1, 2 becomes 1, 0, 2, and below 0, 2, 3
    // becomes 2, 0, 3.
    EXPECT_EQ(inverted.GetTriangles(0), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(inverted.GetTriangles(1), (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(inverted.vertices(), mesh->vertices());
    EXPECT_EQ(inverted.normals(),
              (std::vector<Vector3>{{0.f, -1.f, 0.f}, {0.f, -1.f, 0.f}, {-0.5f, -0.5f, 1.f}, {0.f, -1.f, 0.f}}));
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2})); // the source is untouched
    ASSERT_NE(collider->sharedMesh(), nullptr);
    EXPECT_EQ(collider->sharedMesh()->triangles, inverted.triangles());
    // The collider's solid side turned: what the plain copy is hit from, the inverted one is not.
    auto fromAbove = [](float x) { return engine::Physics::Raycast(Vector3(x, 5.f, 0.2f), Vector3(0.f, -1.f, 0.f)); };
    // At z = 0.2 the ray meets the inside of the first triangle; at z = 0 it would run into the
    // diagonal the two triangles share.
    auto fromBelow = [](float x) { return engine::Physics::Raycast(Vector3(x, -5.f, 0.2f), Vector3(0.f, 1.f, 0.f)); };
    // One side of the plain collider must be hit and the other missed, or the two comparisons
    // below would hold without any flip.
    ASSERT_NE(fromAbove(0.f), fromBelow(0.f));
    EXPECT_EQ(fromAbove(10.f), fromBelow(0.f));
    EXPECT_EQ(fromBelow(10.f), fromAbove(0.f));
}

TEST_F(InvertedCollider, AMeshBeyondSixteenBitIndicesKeepsAllItsTriangles) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setIndexFormat(engine::IndexFormat::UInt32);
    std::vector<Vector3> vertices(70000, Vector3(0.f, 0.f, 0.f));
    vertices[69999] = Vector3(1.f, 0.f, 0.f);
    vertices[69998] = Vector3(0.f, 0.f, 1.f);
    mesh->setVertices(vertices);
    // Both high indices are past 65535. Cut to 16 bits, 69998 would become 4462, a vertex at the
    // origin, and the triangle would collapse.
    const int far[] = {0, 69998, 69999};
    mesh->SetTriangles(far, 0);
    auto* go = GameObject::Create("BigDome");
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto* collider = go->AddComponent<engine::MeshCollider>();
    auto* builder = go->AddComponent<MeshColliderBuilder>();
    engine::LogCapture log;
    Step();
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "vertices"));
    ASSERT_NE(builder->InvertedMesh, nullptr);
    EXPECT_EQ(builder->InvertedMesh->indexFormat(), engine::IndexFormat::UInt32);
    EXPECT_EQ(builder->InvertedMesh->vertexCount(), 70000);
    EXPECT_EQ(builder->InvertedMesh->GetTriangles(0), (std::vector<int>{69998, 0, 69999}));
    EXPECT_EQ(collider->triangleCount(), 1);
}

TEST_F(InvertedCollider, WithoutAMeshFilterTheObjectIsLeftAlone) {
    auto* go = GameObject::Create("Bare");
    auto* collider = go->AddComponent<engine::MeshCollider>();
    // The shape is set on the collider directly, so a builder that flipped it anyway would show up
    // as 1, 0, 2.
    const int triangles[] = {0, 1, 2};
    collider->SetTriangles({{0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}, {1.f, 0.f, 0.f}}, {triangles, triangles + 3});
    auto* builder = go->AddComponent<MeshColliderBuilder>();
    Step();
    EXPECT_EQ(builder->InvertedMesh, nullptr);
    EXPECT_EQ(collider->sharedMesh()->triangles, (std::vector<int>{0, 1, 2}));
}

} // namespace
