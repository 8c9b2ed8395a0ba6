// Scene helpers shared by the physics tests: boxes, spheres and meshes placed in one call.
#pragma once

#include <string>

#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

// Each helper creates a new object and returns its collider, so a test can go on to change the
// shape or reach the object through it.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Query settings are static and some tests switch them, so they are reset before each
        // test.
        engine::Physics::ResetSettings();
    }

    // The size is given in full edge lengths around the centre: a height of 1 at y = -0.5 puts the
    // top at 0.
    static engine::BoxCollider* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size, int layer = 0,
                                    bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->setLayer(layer);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    static engine::SphereCollider* Sphere(const std::string& name, engine::Vector3 pos, float radius, int layer = 0,
                                          bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->setLayer(layer);
        auto* c = go->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    // A square floor of two triangles facing up, `half` wide each way, at height y.
    static engine::MeshCollider* Floor(const std::string& name, float y, float half) {
        // The object stays at the origin and the height sits in the vertices, so moving it later
        // adds to y.
        auto* go = engine::GameObject::Create(name);
        auto* m = go->AddComponent<engine::MeshCollider>();
        // The winding matters, as rays pass through back faces by default.
        m->SetTriangles({{-half, y, -half}, {-half, y, half}, {half, y, half}, {half, y, -half}}, {0, 1, 2, 0, 2, 3});
        return m;
    }
};

} // namespace lh::test
