// The death sequence: a ragdoll thrown by its killer for a tenth of a second, an animated death
// that freezes after its seconds, the creature's own collider kept out of the ragdoll, and the
// revive of a dead creature whose object is enabled again.
#include <gtest/gtest.h>

#include <cmath>

#include "creature_ai/CreatureTexts.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Exact in binary: the throw loop counts 0, 1/32, 2/32 and 3/32 as at most 0.1 s.
constexpr float kDt = 1.f / 32.f;

class CreatureRagdollTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        engine::Time::setFixedDeltaTime(kDt);
    }
    // A creature with a chest limb (and a head jointed to it when asked), 1 above its feet.
    CreatureAiSystem* Creature(int32_t deathType, bool head = false) {
        auto prefab = CreaturePrefab([=](CreatureAiSystem& s) {
            s.deathType = deathType;
            auto* chest = engine::GameObject::Create("Chest", s.transform());
            chest->transform()->setLocalPosition({0.f, 1.f, 0.f});
            chest->AddComponent<engine::SphereCollider>()->radius = 0.3f;
            auto* body = chest->AddComponent<engine::Rigidbody>();
            body->useGravity = false;
            if (!head) return;
            auto* top = engine::GameObject::Create("Head", chest->transform());
            top->transform()->setLocalPosition({0.f, 0.6f, 0.f});
            top->AddComponent<engine::SphereCollider>()->radius = 0.2f;
            top->AddComponent<engine::Rigidbody>();
            auto* neck = top->AddComponent<engine::CharacterJoint>();
            neck->connectedBody = body;
            neck->anchor = {0.f, -0.3f, 0.f};
        });
        CreatureAiSystem* s = Spawn(prefab);
        s->detection->setEnabled(false);
        Step(1, kDt);
        return s;
    }
    engine::Transform* Killer() {
        auto* killer = engine::GameObject::Create("Killer")->transform();
        killer->setPosition({30.f, 0.f, 28.f}); // behind, facing +z
        return killer;
    }
    static engine::Rigidbody* Chest(CreatureAiSystem* s) {
        return s->transform()->Find("Chest")->gameObject()->GetComponent<engine::Rigidbody>();
    }
};

TEST_F(CreatureRagdollTest, AlivePartsAreInertAndTheOwnColliderStaysOutOfTheRagdoll) {
    CreatureAiSystem* s = Creature(1, true);
    engine::Rigidbody* chest = Chest(s);
    EXPECT_TRUE(chest->isKinematic);
    EXPECT_FALSE(chest->gameObject()->GetComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(s->mainCollider->enabled());
    const std::string ownTag = s->gameObject()->tag();
    int drops = 0;
    auto* sword = engine::GameObject::Create("Sword", s->transform());
    s->meleeWeaponObject = sword;
    s->meleeWeaponDropPrefab = std::make_shared<engine::Prefab>("Dropped", [&](engine::GameObject&) { ++drops; });

    s->deathSounds = {engine::AudioClip::Create("Howl", 2.f)};
    s->Damage(100, TargetType::Creature, Killer(), 200, false);
    EXPECT_TRUE(s->audioSourceA->isPlaying()) << "the death sound";
    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(sword->activeSelf());
    EXPECT_FALSE(chest->isKinematic);
    EXPECT_TRUE(chest->gameObject()->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(chest->gameObject()->tag(), s->ragdollTag);
    EXPECT_FALSE(s->mainCollider->enabled());
    EXPECT_EQ(s->gameObject()->tag(), ownTag);
    EXPECT_FALSE(s->animator->enabled());
    // The head falls with the chest it is jointed to.
    Step(30, kDt);
    auto* head = s->transform()->Find("Chest")->Find("Head");
    EXPECT_NEAR(engine::Vector3::Distance(head->position(), chest->position()), 0.6f, 0.1f);
}

TEST_F(CreatureRagdollTest, TheThrowPushesForwardAndUpEveryFrameForATenthOfASecondThenTheAiGoesOff) {
    CreatureAiSystem* s = Creature(1);
    s->Damage(100, TargetType::Creature, Killer(), 400, false);
    EXPECT_EQ(s->deathForce, 400);
    EXPECT_TRUE(s->enabled()) << "still throwing";
    Step(8, kDt);
    // Four frames of forward x 400 + up x 600 on a body of mass 1, one fixed step each.
    const engine::Vector3 v = Chest(s)->velocity;
    EXPECT_NEAR(v.x, 0.f, 0.01f);
    EXPECT_NEAR(v.y, 4.f * 600.f * kDt, 0.5f);
    EXPECT_NEAR(v.z, 4.f * 400.f * kDt, 0.5f);
    EXPECT_FALSE(s->enabled());
    EXPECT_FALSE(s->detection->enabled());
    EXPECT_FALSE(s->events->enabled());
    EXPECT_FALSE(s->mainCollider->enabled());
}

TEST_F(CreatureRagdollTest, WithoutAKillerOrALimbBodyTheRagdollIsSwitchedOffAtOnce) {
    CreatureAiSystem* s = Creature(1);
    s->events->Kill(); // no attacker
    EXPECT_FALSE(s->enabled());
    EXPECT_EQ(Chest(s)->velocity, engine::Vector3::zero());

    CreatureAiSystem* bare = Spawn([](CreatureAiSystem& c) { c.deathType = 1; }, {20.f, 0.f, 20.f});
    Step(1, kDt);
    bare->Damage(100, TargetType::Creature, Killer(), 400, false);
    EXPECT_FALSE(bare->enabled());
}

TEST_F(CreatureRagdollTest, AnAnimatedDeathStopsTheAnimatorOnTheFirstFrameAfterItsSeconds) {
    CreatureAiSystem* s = Creature(0);
    Step(1, 0.25f);
    s->events->Kill();
    EXPECT_TRUE(s->animator->GetBool(T::DeathParam));
    EXPECT_FALSE(s->mainCollider->enabled());
    Step(24, 0.25f); // 6.0 s counted
    EXPECT_TRUE(s->animator->enabled());
    EXPECT_TRUE(s->enabled());
    Step(1, 0.25f);
    EXPECT_FALSE(s->animator->enabled());
    EXPECT_FALSE(s->enabled());
}

TEST_F(CreatureRagdollTest, ADeadCreatureEnabledAgainIsRevivedWhereItLies) {
    CreatureAiSystem* s = Creature(1);
    s->Damage(100, TargetType::Creature, Killer(), 200, false);
    Step(10, kDt);
    ASSERT_TRUE(s->dead);
    int resets = 0;
    s->onResetEvent.AddListener([&] { ++resets; });
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->dead);
    EXPECT_EQ(s->health, s->maxHealth);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(s->enabled());
    EXPECT_TRUE(s->animator->enabled());
    EXPECT_TRUE(s->agent->enabled());
    EXPECT_TRUE(s->mainCollider->enabled());
    EXPECT_TRUE(Chest(s)->isKinematic);
    EXPECT_FALSE(Chest(s)->gameObject()->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(s->combatState, 0);

    // An object enabled while its creature lives is left alone.
    s->health = 3;
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_EQ(s->health, 3);
    EXPECT_EQ(resets, 1);
}

} // namespace
