// The meadow's creatures as the island builds them: each shows a world health bar that follows its
// health, and a hit on one shows its number through the scene's combat-text service.
#include <gtest/gtest.h>

#include "app/SampleScenes.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lh::creatures;

class MeadowCreaturesTest : public lh::test::EngineTest {};

TEST_F(MeadowCreaturesTest, EachCreatureShowsAHealthBarAndAHitShowsItsNumber) {
    // The camera exists before the island is built, since the health bars are expected to find it
    // as their shared sceneCamera further down.
    auto* eye = engine::GameObject::Create("MainCamera");
    eye->setTag(engine::Camera::MainCameraTag);
    eye->transform()->setPosition({0.f, 3.f, -5.f});
    eye->AddComponent<engine::Camera>();
    engine::Scene scene = engine::SceneManager::GetActiveScene();
    lh::app::SampleScenes::BuildIsland(scene);
    // The steps come before the checks because those need the bars to have found their parts and
    // the combat-text service to have its container.
    Step(10);

    const auto creatures = engine::GameObject::FindObjectsOfType<CreatureAiSystem>();
    ASSERT_EQ(creatures.size(), 4u);
    for (CreatureAiSystem* c : creatures) {
        SCOPED_TRACE(c->gameObject()->name());
        // An ASSERT here, as the next lines follow the pointer; the trace above names the creature
        // in a failure.
        ASSERT_TRUE(c->healthBar);
        EXPECT_TRUE(c->healthBar->fillImage) << "the bar found its parts";
        EXPECT_FLOAT_EQ(c->healthBar->fillImage->fillAmount(), 1.f);
    }
    EXPECT_EQ(WorldHealthBar::sceneCamera.get(), eye->GetComponent<engine::Camera>());

    CombatTextManager* texts = CombatTextManager::Instance.get();
    ASSERT_NE(texts, nullptr);
    ASSERT_TRUE(texts->settings);
    EXPECT_EQ(texts->settings->showCombatText, 0);
    ASSERT_TRUE(texts->textContainer);

    // The numbers below hold for a creature with 15 health, so they depend on the first one found
    // being such a deer.
    CreatureAiSystem* deer = creatures.front();
    deer->Damage(6, TargetType::Creature, nullptr, 200, false);
    Step(7);
    // A hit of 6 leaves 9 of 15 health, so the bar drops from full to 0.6.
    EXPECT_FLOAT_EQ(deer->healthBar->fillImage->fillAmount(), 9.f / 15.f);
    // The hit's number must still be on screen after these steps, and it must be the only one: one
    // hit makes one text under the container.
    ASSERT_EQ(texts->textContainer->childCount(), 1);
    auto* number = texts->textContainer->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), "6");
    // Covers the whole test, so an error logged while the island was being built fails it as well.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
