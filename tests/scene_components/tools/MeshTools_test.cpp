// Mesh inspection: the triangle's altitude split with its reordering, and the vertex gizmos with
// normals through the inverse transpose.
#include "tests/support/EngineTest.h"

#include "platform/render/Gizmos.h"
#include "platform/render/MeshFilter.h"
#include "scene_components/tools/MeshVertexGizmos.h"
#include "scene_components/tools/TriangleInfo.h"

#include <cmath>
#include <memory>

namespace {

using engine::Gizmos;
using engine::Vector3;
using lh::TriangleInfo;

TriangleInfo Split(Vector3 a, Vector3 b, Vector3 c) {
    TriangleInfo t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.PointTriangleDistance();
    return t;
}

class MeshToolsTest : public lh::test::EngineTest {};

TEST_F(MeshToolsTest, TriangleIsReorderedSoABIsTheLongestEdge) {
    const Vector3 p(0, 0, 0), q(4, 0, 0), r(1, 2, 0);
    struct Case {
        Vector3 a, b, c;
    };
    // The longest edge p-q given as a-b, as a-c and as b-c.
    for (const Case& k : {Case{p, q, r}, Case{p, r, q}, Case{r, p, q}}) {
        const TriangleInfo t = Split(k.a, k.b, k.c);
        EXPECT_FLOAT_EQ(t.lengthAB, 4.f);
        EXPECT_EQ(t.c, r);
        EXPECT_NEAR(t.area, 4.f, 1e-5f);
        EXPECT_NEAR(t.height, 2.f, 1e-5f);
        EXPECT_NEAR((t.foot - Vector3(1, 0, 0)).magnitude(), 0.f, 1e-4f); // the altitude's foot
        EXPECT_NEAR(t.footDistance + t.remainder, 4.f, 1e-5f);
    }
    // From p, the foot lies 1 along the edge; from q, 3.
    EXPECT_NEAR(Split(p, q, r).footDistance, 1.f, 1e-4f);
    EXPECT_NEAR(Split(r, p, q).footDistance, 3.f, 1e-4f);
}

TEST_F(MeshToolsTest, EqualEdgesKeepTheOrderAndDegenerateGivesNaN) {
    const float h = std::sqrt(3.f);
    const Vector3 a(0, 0, 0), b(2, 0, 0), c(1, h, 0);
    const TriangleInfo t = Split(a, b, c);
    EXPECT_EQ(t.a, a);
    EXPECT_EQ(t.b, b);
    EXPECT_EQ(t.c, c);
    const TriangleInfo point = Split(a, a, a);
    EXPECT_TRUE(std::isnan(point.height));
}

TEST_F(MeshToolsTest, VertexGizmosDrawNormalsThroughTheInverseTranspose) {
    auto* go = engine::GameObject::Create("Mesh");
    go->transform()->setLocalScale(Vector3(2.f, 4.f, 1.f));
    go->transform()->setPosition(Vector3(1.f, 0.f, 0.f));
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({Vector3(1, 1, 0)});
    mesh->setNormals({Vector3(0, 1, 0)});
    mesh->setTangents({engine::Vector4(1, 0, 0, 1)});
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto* gizmos = go->AddComponent<lh::MeshVertexGizmos>();
    gizmos->OnDrawGizmos();
    const auto& drawn = Gizmos::Recorded();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].shape, Gizmos::Shape::Sphere);
    EXPECT_EQ(drawn[0].a, Vector3(3.f, 4.f, 0.f));
    EXPECT_EQ(drawn[0].radius, 0.05f);
    EXPECT_EQ(drawn[0].color, engine::Color(0, 1, 0, 1));
    // Normal scaled by 1/4 (not renormalised), tangent by 2, each drawn at half length.
    EXPECT_EQ(drawn[1].color, engine::Color(0, 0, 1, 1));
    EXPECT_NEAR((drawn[1].b - drawn[1].a - Vector3(0.f, 0.125f, 0.f)).magnitude(), 0.f, 1e-5f);
    EXPECT_EQ(drawn[2].color, engine::Color(1, 0, 0, 1));
    EXPECT_NEAR((drawn[2].b - drawn[2].a - Vector3(1.f, 0.f, 0.f)).magnitude(), 0.f, 1e-5f);
    // Without a filter nothing is drawn.
    Gizmos::Clear();
    engine::GameObject::Create("Bare")->AddComponent<lh::MeshVertexGizmos>()->OnDrawGizmos();
    EXPECT_TRUE(Gizmos::Recorded().empty());
}

} // namespace
