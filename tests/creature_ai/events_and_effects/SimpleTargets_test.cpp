// Plain targets and the player as creatures hit them: TargetHealth's end as a target and the killer's
// next search, the player's damage bridge with and without its relay, the melee hit's two branches
// for such targets, and the camera shake's rest pose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "creature_ai/events_and_effects/CameraShake.h"
#include "creature_ai/events_and_effects/TargetDamageBridge.h"
#include "creature_ai/events_and_effects/TargetHealth.h"
#include "tests/creature_ai/CombatTextStage.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CombatTextStage;
using lh::test::CreatureWorld;
using T = CreatureTexts;

class SimpleTargetsTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        texts.Build();
        wolf = Spawn([](CreatureAiSystem& c) {
            c.behaviourKind = BehaviourKind::Aggressive;
            c.attackType = AttackType::Melee;
            c.meleeAttacks = {AttackVariant{}};
        });
        crate = engine::GameObject::Create("Crate");
        crate->setTag(std::string(T::OtherTargetTag));
        crate->setLayer(9);
        // Two units in front of the wolf. The height scale of 2 is what puts the impact effect at
        // y = 1 in the melee test.
        crate->transform()->setPosition({30.f, 0.f, 32.f});
        crate->transform()->setLocalScale({1.f, 2.f, 1.f});
    }

    CombatTextStage texts;
    CreatureAiSystem* wolf = nullptr;
    engine::GameObject* crate = nullptr;
};

TEST_F(SimpleTargetsTest, ATargetBelowZeroRepeatsItsEndOnEveryHitAndItsKillerSearchesLater) {
    auto* health = crate->AddComponent<TargetHealth>();
    wolf->currentTarget = crate->transform();
    // Health starts at 50, so this critical hit leaves 20: the text takes the critical colour and
    // the crate stays a valid target.
    health->Damage(30, wolf->transform(), true);
    EXPECT_EQ(health->health, 20);
    ASSERT_EQ(CombatTextStage::Live().size(), 1u);
    EXPECT_EQ(CombatTextStage::Live()[0]->text(), "30");
    EXPECT_EQ(CombatTextStage::Live()[0]->color, texts.settings->critColor);
    EXPECT_EQ(crate->layer(), 9);
    EXPECT_FALSE(log.Contains(TargetHealth::DestroyedLog));

    health->Damage(30, wolf->transform(), false);
    EXPECT_EQ(health->health, -10);
    EXPECT_EQ(crate->layer(), 0);
    // The end takes away both marks of a target, its layer and its tag.
    EXPECT_TRUE(crate->CompareTag(T::NeutralTag));
    EXPECT_EQ(health->lastAttacker.get(), wolf);
    // The killer's detection remembers the crate as its previous look target.
    EXPECT_EQ(wolf->detection->previousLookTarget.get(), crate->transform());

    // Restores only the layer, so that a second run of the end becomes visible as the layer
    // dropping to 0 again.
    crate->setLayer(9);
    health->Damage(5, nullptr, false);
    EXPECT_EQ(health->health, -15);
    EXPECT_EQ(crate->layer(), 0) << "the end repeats on every further hit";
    int ends = 0;
    // Counts only entries that begin with the text, one for the killing hit and one for the hit
    // after it.
    for (const engine::LogEntry& e : log.Entries())
        if (e.message.find(TargetHealth::DestroyedLog) == 0) ++ends;
    EXPECT_EQ(ends, 2);

    // The killer looks again 0.75 s after the killing hit: with nothing around it goes back home.
    wolf->returningToDefault = false;
    // No frame has run since the killing hit, so 44 frames are 0.73 s, just short of the search,
    // and two more make 0.77 s, just past it.
    Step(44);
    EXPECT_FALSE(wolf->returningToDefault);
    Step(2);
    EXPECT_TRUE(wolf->returningToDefault);

    // Scene wiring: no text.
    const size_t shown = CombatTextStage::Live().size();
    health->ApplyDamage(1, nullptr);
    EXPECT_EQ(health->health, -16);
    EXPECT_EQ(CombatTextStage::Live().size(), shown);
}

TEST_F(SimpleTargetsTest, AnAttackerThatIsNoCreatureIsNotAskedToSearch) {
    auto* health = crate->AddComponent<TargetHealth>();
    auto* rock = engine::GameObject::Create("Rock");
    // 60 is more than the starting 50, so the end runs, but the rock has no creature AI: no
    // attacker is stored and no later search is scheduled.
    health->Damage(60, rock->transform(), false);
    EXPECT_EQ(crate->layer(), 0);
    EXPECT_FALSE(health->lastAttacker);
    EXPECT_FALSE(health->IsInvoking(TargetHealth::RetargetMethodName));
}

TEST_F(SimpleTargetsTest, TheBridgeShowsThePlayerHitWithOrWithoutARelay) {
    auto* player = engine::GameObject::Create("Player");
    player->transform()->setPosition({1.f, 2.f, 3.f});
    auto* bridge = player->AddComponent<TargetDamageBridge>();
    // Without a relay there is no health to lower, so the text is the whole effect.
    bridge->Damage(12, wolf->transform(), wolf, false);
    ASSERT_EQ(CombatTextStage::Live().size(), 1u);
    EXPECT_EQ(CombatTextStage::Live()[0]->text(), std::string(CombatTextManager::PlayerHitPrefix) + "12");
    EXPECT_EQ(CombatTextStage::Live()[0]->color, texts.settings->playerHitColor);

    // The relay joins after the bridge has already handled a hit and is still found by the next
    // one.
    auto* relay = player->AddComponent<CreatureHitRelay>();
    relay->health = 10;
    std::vector<std::string> heard;
    relay->onDamaged.AddListener([&] { heard.push_back("damaged"); });
    relay->onDeath.AddListener([&] { heard.push_back("death"); });
    bridge->Damage(8, wolf->transform(), wolf, true);
    EXPECT_EQ(relay->health, 2);
    EXPECT_EQ(CombatTextStage::Live().size(), 2u);
    bridge->ApplyDamage(3);
    EXPECT_EQ(relay->health, -1);
    EXPECT_EQ(CombatTextStage::Live().size(), 2u) << "scene wiring shows no text";
    // Health goes 10, 2, -1. Both relayed hits raise the damaged event, and the one that passes
    // zero raises the death event after it.
    EXPECT_EQ(heard, (std::vector<std::string>{"damaged", "damaged", "death"}));
}

TEST_F(SimpleTargetsTest, AMeleeHitOnAPlainTargetOrThePlayerAddsTheReceiverItNeeds) {
    int impacts = 0;
    engine::Ref<engine::GameObject> impact;
    // The builder runs when an instance is made, so it counts the impacts and catches the spawned
    // object for the position check.
    wolf->meleeAttacks[0].impactEffect = std::make_shared<engine::Prefab>("Impact", [&](engine::GameObject& go) {
        ++impacts;
        impact = &go;
    });
    std::vector<std::string> heard;
    wolf->onCriticalHitEvent.AddListener([&] { heard.push_back("critical"); });
    wolf->onAttackHitEvent.AddListener([&] { heard.push_back("hit"); });
    wolf->onAttackEvent.AddListener([&] { heard.push_back("attack"); });
    wolf->currentTarget = crate->transform();
    wolf->targetType = TargetType::TargetObject;
    // The message name is the one a melee animation uses for its hit, so the whole hit runs
    // without playing a clip.
    ASSERT_TRUE(wolf->SendMessage(T::MeleeHitEvent));
    auto* health = crate->GetComponent<TargetHealth>();
    ASSERT_NE(health, nullptr);
    // The crate had no TargetHealth; the hit added one with 50 and took the default 5 from it.
    EXPECT_EQ(health->health, 45);
    EXPECT_EQ(heard, (std::vector<std::string>{"hit", "attack"}));
    EXPECT_EQ(impacts, 1);
    ASSERT_TRUE(impact);
    EXPECT_EQ(impact->transform()->position(), engine::Vector3(30.f, 1.f, 32.f)) << "half the target's height up";

    heard.clear();
    crate->setTag(std::string(T::PlayerTag));
    // The same crate now counts as a player. Its TargetHealth from the first hit stays on it,
    // which lets the test see that this branch leaves it alone.
    wolf->targetType = TargetType::Player;
    wolf->criticalHitsEnabled = 1;
    // A chance of 100 makes the critical certain, so the event order and the doubled damage, 5 * 2
    // = 10, do not depend on luck.
    wolf->criticalHitChance = 100;
    ASSERT_TRUE(wolf->SendMessage(T::MeleeHitEvent));
    ASSERT_NE(crate->GetComponent<TargetDamageBridge>(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"critical", "hit", "attack"}));
    EXPECT_EQ(health->health, 45) << "the player's hits go through the bridge";
    ASSERT_EQ(CombatTextStage::Live().size(), 2u);
    EXPECT_EQ(CombatTextStage::Live()[1]->text(), std::string(CombatTextManager::PlayerHitPrefix) + "10");
}

TEST_F(SimpleTargetsTest, AShakeEndsAtTheRestPoseAndAnOverlappingOneAtTheShakenPose) {
    auto* rig = engine::GameObject::Create("Rig");
    auto* shake = rig->AddComponent<CameraShake>();
    EXPECT_EQ(CameraShake::Instance.get(), shake);
    shake->Shake(0.5f, 2.f); // no target: nothing
    auto* eye = engine::GameObject::Create("Eye", rig->transform())->transform();
    const engine::Vector3 rest{0.f, 1.5f, -4.f};
    const engine::Quaternion restTurn = engine::Quaternion::Euler(10.f, 20.f, 0.f);
    eye->setLocalPosition(rest);
    eye->setLocalRotation(restTurn);
    shake->shakeTarget = eye;

    shake->Shake(0.5f, 2.f);
    Step(15);
    EXPECT_GT(engine::Quaternion::Angle(eye->localRotation(), restTurn), 0.f) << "shaking mid-way";
    // 35 frames are 0.58 s, past the 0.5 s duration. The pose is compared exactly, so the shake
    // must restore the stored rest and not merely fade towards it.
    Step(20);
    EXPECT_EQ(eye->localPosition(), rest);
    EXPECT_EQ(eye->localRotation(), restTurn);

    shake->Shake(0.5f, 2.f);
    Step(10);
    const engine::Quaternion shaken = eye->localRotation();
    shake->Shake(0.5f, 2.f);
    // Long enough for both shakes to be over. The second one ends last, so the pose it stored at
    // its start is the one that remains.
    Step(60);
    EXPECT_EQ(eye->localRotation(), shaken) << "the second shake took the shaken pose as its rest";
}

} // namespace
