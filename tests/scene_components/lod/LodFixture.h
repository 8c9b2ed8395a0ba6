// A small model for the level-of-detail tests: a group root with two static parts and one skinned
// part (grid meshes with their own materials), cameras, and helpers to generate and to read which
// level each renderer shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Application.h"
#include "scene_components/lod/RuntimeLodGroup.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GridMesh.h"

namespace lh::test {

class LodTest : public EngineTest {
protected:
    struct Model {
        RuntimeLodGroup* group = nullptr;
        engine::MeshFilter* partA = nullptr;
        engine::MeshFilter* partB = nullptr;
        engine::SkinnedMeshRenderer* body = nullptr;
        std::shared_ptr<engine::Mesh> meshA, meshB, bodyMesh;
        std::shared_ptr<engine::Material> material;
    };

    static std::shared_ptr<engine::Material> NewMaterial(const std::string& name) {
        auto m = std::make_shared<engine::Material>("Standard");
        m->setName(name);
        return m;
    }

    static engine::MeshFilter* AddStaticPart(engine::Transform* parent, const std::string& name,
                                             std::shared_ptr<engine::Mesh> mesh,
                                             std::shared_ptr<engine::Material> material) {
        auto* go = engine::GameObject::Create(name, parent);
        auto* f = go->AddComponent<engine::MeshFilter>();
        f->setSharedMesh(std::move(mesh));
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterials({std::move(material)});
        return f;
    }

    // The group sits on the root; its parts are children. Its camera is `camera` when given.
    Model MakeModel(const std::string& name = "Model", engine::Vector3 at = {}, engine::Camera* camera = nullptr) {
        Model m;
        auto* root = engine::GameObject::Create(name);
        root->transform()->setPosition(at);
        m.material = NewMaterial(name + " material");
        m.meshA = MakeGridMesh(6, name + " A");
        m.meshB = MakeGridMesh(4, name + " B");
        m.bodyMesh = MakeGridMesh(5, name + " body");
        m.partA = AddStaticPart(root->transform(), "Part A", m.meshA, m.material);
        m.partB = AddStaticPart(root->transform(), "Part B", m.meshB, m.material);
        auto* bodyObject = engine::GameObject::Create("Body", root->transform());
        m.body = bodyObject->AddComponent<engine::SkinnedMeshRenderer>();
        m.body->sharedMesh = m.bodyMesh;
        m.body->setSharedMaterials({m.material});
        m.group = root->AddComponent<RuntimeLodGroup>();
        if (camera) {
            m.group->cameraMode = LodCameraMode::GivenCamera;
            m.group->givenCamera = camera;
        }
        return m;
    }

    static engine::Camera* MakeCamera(const std::string& name, engine::Vector3 at = {}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->AddComponent<engine::Camera>();
    }

    // Generation in play mode, stepped until its levels exist.
    void Generate(RuntimeLodGroup* group) {
        group->GenerateLods();
        ASSERT_TRUE(StepUntil([&] { return group->HasEntries(); }));
    }

    // The level each entry's renderer shows now (-1 for a mesh that is no level of it).
    static std::vector<int> Shown(const RuntimeLodGroup& group) {
        std::vector<int> out;
        for (const LodEntry& e : group.Entries()) {
            auto mesh = e.skinnedRenderer ? e.skinnedRenderer->sharedMesh : e.meshFilter->sharedMesh();
            int level = -1;
            for (int i = 0; i < LodLevelSlots; ++i)
                if (mesh && e.levelMeshes[static_cast<size_t>(i)] == mesh) level = i;
            out.push_back(level);
        }
        return out;
    }
};

} // namespace lh::test
