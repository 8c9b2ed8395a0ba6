// The health bar's frame step: it turns its holder to show the camera its face and grows with the
// camera's distance up to the owner's limit; without a camera or a fill image it does nothing.
#include <gtest/gtest.h>

#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lh::creatures;

class WorldHealthBarTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = engine::GameObject::Create("Wolf")->AddComponent<CreatureAiSystem>();
        holder = engine::GameObject::Create("Holder", owner->transform());
        auto* barObject = engine::GameObject::Create("Bar", holder->transform());
        bar = barObject->AddComponent<WorldHealthBar>();
        bar->barCanvas = barObject->AddComponent<engine::Canvas>();
        bar->owner = owner;
        eye = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
    }
    CreatureAiSystem* owner = nullptr;
    engine::GameObject* holder = nullptr;
    WorldHealthBar* bar = nullptr;
    engine::Camera* eye = nullptr;
};

TEST_F(WorldHealthBarTest, FacesTheCameraAndGrowsWithDistanceUpToTheLimit) {
    bar->Update();
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(1.f, 1.f, 1.f)) << "no camera, no fill: nothing";
    WorldHealthBar::sceneCamera = eye;
    bar->Update();
    EXPECT_EQ(bar->transform()->localScale(), engine::Vector3(1.f, 1.f, 1.f)) << "no fill image yet";
    bar->fillImage = engine::GameObject::Create("Fill", bar->transform())->AddComponent<engine::Image>();

    eye->transform()->setRotation(engine::Quaternion::Euler(10.f, 30.f, 0.f));
    for (auto [distance, scale] : {std::pair{10.f, 0.85f}, std::pair{16.f, 1.36f}, std::pair{50.f, 1.36f}}) {
        SCOPED_TRACE(distance);
        eye->transform()->setPosition(bar->transform()->position() - eye->transform()->forward() * distance);
        bar->Update();
        EXPECT_NEAR(bar->transform()->localScale().x, scale, 1e-4f);
        EXPECT_LT(engine::Vector3::Angle(holder->transform()->forward(), eye->transform()->forward()), 0.01f);
    }
    owner->healthBarScaleLimit = 40;
    bar->Update();
    EXPECT_NEAR(bar->transform()->localScale().x, 0.085f * 40.f, 1e-3f);
}

} // namespace
