// A camera at the origin looking along +Z, an overlay canvas of 1920 x 1080 found by tag, and
// targets carrying world indicators, for the indicator's tests.
#pragma once

#include <memory>
#include <string>

#include "hub/indicator/WorldIndicator.h"
#include "platform/object/Tags.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

class WorldIndicatorTest : public EngineTest {
protected:
    static constexpr float Cx = 960.f, Cy = 540.f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1920, 1080);
        engine::Tags::Define(std::string(WorldIndicator::DefaultCanvasTag));
        camera = MakeCamera("Camera");
        canvas = MakeCanvas("Canvas");
    }

    engine::Camera* MakeCamera(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->setTag(engine::Camera::MainCameraTag);
        return go->AddComponent<engine::Camera>();
    }

    engine::Canvas* MakeCanvas(const std::string& name) {
        auto* go = engine::GameObject::CreateUI(name);
        go->setTag(std::string(WorldIndicator::DefaultCanvasTag));
        auto* c = go->AddComponent<engine::Canvas>();
        go->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920.f, 1080.f};
        return c;
    }

    // An edge indicator with its label on an object at `position`; the pointer is off.
    WorldIndicator* MakeTarget(const std::string& name, engine::Vector3 position) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(position);
        auto* indicator = go->AddComponent<WorldIndicator>();
        indicator->showEdgeIndicator = true;
        return indicator;
    }

    static std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name, float pixels = 100.f) {
        auto sprite = std::make_shared<engine::Sprite>(name);
        sprite->rect = engine::Rect(0.f, 0.f, pixels, pixels);
        return sprite; // one world unit square at 100 pixels per unit
    }

    // A prefab whose first child carries a rectangle and a raw image; `count` counts instances.
    static std::shared_ptr<engine::Prefab> MakePrefab(const std::string& name, int* count) {
        return std::make_shared<engine::Prefab>(name, [count, name](engine::GameObject& root) {
            ++*count;
            engine::GameObject::CreateUI(name + "Child", root.transform())->AddComponent<engine::RawImage>();
        });
    }

    // The world point that projects to screen pixel (x, y) at `depth` in front of the camera.
    engine::Vector3 AtScreen(float x, float y, float depth = 10.f) const {
        return camera->ScreenToWorldPoint(engine::Vector3(x, y, depth));
    }

    static engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find(name); }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace lh::test
