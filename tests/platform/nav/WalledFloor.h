// The agents' test ground: a floor 20 x 10 with a wall at x = 10 from z = 0 to z = 7, which leaves
// an opening at the far side.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

class WalledFloor : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        geometry.AddFloor(0, 0, 20, 10);
        geometry.AddBox({10.f, 1.25f, 3.5f}, {0.5f, 2.5f, 7.f});
        ASSERT_TRUE(engine::NavMesh::Build(geometry.vertices(), geometry.triangles()));
    }

    engine::NavMeshAgent* MakeAgent(engine::Vector3 at) {
        auto* go = engine::GameObject::Create("Agent");
        go->transform()->setPosition(at);
        return go->AddComponent<engine::NavMeshAgent>();
    }

    engine::NavMeshGeometry geometry;
};

} // namespace lh::test
