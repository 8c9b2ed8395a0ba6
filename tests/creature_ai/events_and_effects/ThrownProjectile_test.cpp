// Thrown projectiles from the ranged release to the end of their flight: contact damage by target
// kind with and without damage over time, what is never hit, the endings without damage, sticking,
// homing onto a target that dies, and a reused projectile; then the damage-over-time effect's ticks,
// its one-per-name stacking and its early end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureAiPreset.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "creature_ai/events_and_effects/DamageOverTimeEffect.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/TargetDamageBridge.h"
#include "creature_ai/events_and_effects/TargetHealth.h"
#include "creature_ai/events_and_effects/ThrownProjectile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Fires projectiles from a stationary archer at a creature, a player or a plain object and follows
// them until they hit, stall or return to their pool. Place puts up the target and points the
// archer at it, Release launches, and frames are stepped until the projectile reports an impact;
// Taken then reads the damage from wherever that kind of target keeps it. The ability is shared,
// so a test changes it before releasing. Projectiles and damage-over-time effects are pooled,
// which is why tests wait for them to return and why reused ones are checked for leftovers. The
// archer's hit counter covers contacts and effect ticks alike.
class ThrownProjectileTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // Sound and effect prefabs are looked up by name in the resources, so they are registered
        // before any projectile can ask for them.
        engine::Resources::Register(std::string(T::SoundSourcePrefabName),
                                    std::make_shared<engine::Prefab>("Sound", [](engine::GameObject& go) {
                                        go.AddComponent<engine::AudioSource>();
                                    }));
        engine::Resources::Register(std::string(T::DamageOverTimePrefabName),
                                    std::make_shared<engine::Prefab>("Burn", [](engine::GameObject& go) {
                                        go.AddComponent<DamageOverTimeEffect>();
                                    }));
        ability = std::make_shared<CreatureAiPreset>();
        ability->abilityKind = static_cast<int32_t>(AbilityKind::Projectile);
        ability->projectilePrefab = std::make_shared<engine::Prefab>("Arrow", [](engine::GameObject&) {});
        // A plain hit costs 5. With damage over time the contact costs 2 and each tick 1, so three
        // ticks in the duration of 3 s also add up to 5; the two cases differ only in when the
        // damage falls.
        ability->damage = 5;
        ability->dotHitDamage = 2;
        ability->dotDamage = 1;
        ability->duration = 3;
        archer = Spawn([this](CreatureAiSystem& c) {
            c.behaviourKind = BehaviourKind::Passive;
            c.wanderType = WanderType::Stationary;
            c.attackType = AttackType::Ranged;
            c.rangedAbilities = {AbilityVariant{ability}};
            c.currentAbility = ability;
        });
        archer->onAttackHitEvent.AddListener([this] { ++hits; });
        archer->onCriticalHitEvent.AddListener([this] { ++criticals; });
    }

    // A target of the kind 10 units ahead of the archer.
    engine::Transform* Place(TargetType kind, engine::Vector3 at = {30.f, 0.f, 40.f}) {
        archer->targetType = kind;
        // Cleared first, so that a creature from an earlier call does not stay behind as the
        // target system of a player or crate.
        archer->targetSystem = nullptr;
        if (kind == TargetType::Creature) {
            // The new creature overwrites the deer member, so a test that needs the earlier one
            // has to save the pointer before calling again.
            deer =
                Spawn(CreaturePrefab([](CreatureAiSystem& c) { c.wanderType = WanderType::Stationary; }, "Deer"), at);
            deer->maxHealth = deer->health = 100;
            archer->targetSystem = deer;
            archer->currentTarget = deer->transform();
        } else {
            auto* go = engine::GameObject::Create(kind == TargetType::Player ? "Player" : "Crate");
            go->transform()->setPosition(at);
            // The capsule gives the projectile something to touch. No TargetHealth or damage
            // bridge is added here, as the hit itself has to bring them.
            auto* body = go->AddComponent<engine::CapsuleCollider>();
            body->center = {0.f, 0.5f, 0.f};
            if (kind == TargetType::Player) {
                go->setTag(std::string(T::PlayerTag));
                go->AddComponent<CreatureHitRelay>()->health = 100;
            }
            archer->currentTarget = go->transform();
        }
        return archer->currentTarget.get();
    }
    ThrownProjectile* Release() {
        // The archer keeps the launched projectile as its current one. The instance goes back to a
        // pool after its flight, so tests go on reading its fields through this pointer.
        archer->CreateProjectileAttack();
        return archer->currentProjectile.get();
    }
    // The damage the target of the kind has taken so far.
    int Taken(TargetType kind, engine::Transform* target) const {
        // Damage is the starting health minus what is left: 100 for the deer and the player's
        // relay, 50 for a plain object's TargetHealth.
        switch (kind) {
        case TargetType::Creature: return 100 - deer->health;
        case TargetType::Player: return 100 - target->GetComponent<CreatureHitRelay>()->health;
        case TargetType::TargetObject: {
            auto* health = target->GetComponent<TargetHealth>();
            // Before the first damaging hit there is no TargetHealth yet, which counts as no
            // damage taken.
            return health ? 50 - health->health : 0;
        }
        }
        return 0;
    }

    std::shared_ptr<CreatureAiPreset> ability;
    CreatureAiSystem* archer = nullptr;
    CreatureAiSystem* deer = nullptr;
    int hits = 0;
    int criticals = 0;
};

TEST_F(ThrownProjectileTest, AContactDamagesTheTargetByItsKindWithOrWithoutDamageOverTime) {
    struct Case {
        TargetType kind;
        bool overTime;
        const char* what;
    };
    const std::vector<Case> cases{
        {TargetType::Creature, false, "creature"},   {TargetType::Creature, true, "creature, over time"},
        {TargetType::Player, false, "player"},       {TargetType::Player, true, "player, over time"},
        {TargetType::TargetObject, false, "object"}, {TargetType::TargetObject, true, "object, over time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The listener adds to one counter for the whole test, so each case starts it again from
        // zero.
        hits = 0;
        ability->dotEnabled = c.overTime ? 1 : 0;
        engine::Transform* target = Place(c.kind);
        ThrownProjectile* arrow = Release();
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->gameObject()->layer(), 2);
        EXPECT_TRUE(arrow->targetInAngle);
        ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
        // Reads the damage right at the impact, before the first tick can fall due.
        EXPECT_EQ(Taken(c.kind, target), c.overTime ? 2 : 5) << "the hit itself";
        EXPECT_EQ(hits, 1);
        if (c.kind == TargetType::Player) { EXPECT_NE(target->GetComponent<TargetDamageBridge>(), nullptr); }
        if (c.overTime) {
            // 62 frames are 1.03 s, enough for one tick: 2 + 1 = 3. The 180 frames after it bring
            // the other two ticks, 2 + 3 * 1 = 5, and leave time in which a fourth would show.
            Step(62); // one interval later
            EXPECT_EQ(Taken(c.kind, target), 3);
            EXPECT_EQ(hits, 2);
            Step(180);
            EXPECT_EQ(Taken(c.kind, target), 5) << "three ticks in three seconds";
        }
        Step(310); // everything back in its pool
        // The next case puts its target on the same spot, so the old one must be gone first, and
        // the extra frame carries out the deferred destruction.
        engine::Object::Destroy(target->gameObject());
        Step();
    }
}

TEST_F(ThrownProjectileTest, TheOwnerAndLayerTwoAreNeverHitAndAMissingOwnerOrTargetIsIgnored) {
    engine::Transform* target = Place(TargetType::TargetObject);
    auto* screen = engine::GameObject::Create("Screen");
    screen->setLayer(2);
    // The screen stands halfway between the archer at z = 30 and the target at z = 40, right
    // across the flight path, so only its layer lets the projectile through.
    screen->transform()->setPosition({30.f, 0.5f, 35.f});
    screen->AddComponent<engine::BoxCollider>()->size = {4.f, 4.f, 2.f};
    ThrownProjectile* arrow = Release();
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    EXPECT_EQ(Taken(TargetType::TargetObject, target), 5) << "through layer 2 and out of the owner";

    Step(10);
    arrow = Release();
    Step(5);
    // The owner is removed in mid-flight, after five frames, because the launch itself still needs
    // it.
    arrow->owner = nullptr;
    // Only lets the flight play out; whether it ends in an impact does not matter here. What
    // counts is that the damage stays at the 5 of the first shot.
    StepUntil([&] { return arrow->impacted; }, 30);
    EXPECT_EQ(Taken(TargetType::TargetObject, target), 5) << "no owner: the contact is ignored";
}

TEST_F(ThrownProjectileTest, CloseToTheTargetOrStalledTheFlightEndsWithoutDamage) {
    engine::Transform* target = Place(TargetType::TargetObject);
    ability->speed = 3; // 0.05 a frame: 2.0 short it has 0.1 s to go
    ThrownProjectile* arrow = Release();
    // The estimate starts at a non-zero value, so the first stall check, made before any real
    // movement has been measured, does not take the projectile for a standing one.
    EXPECT_EQ(arrow->velocityEstimate, engine::Vector3(4.f, 4.f, 4.f));
    Step();
    EXPECT_FALSE(arrow->impacted) << "a fresh projectile's first check is no stall";
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 240));
    const float left = engine::Vector3::Distance(arrow->transform()->position(), target->position());
    // More than 1.5 units remain, so the flight was ended by its nearness to the target and not by
    // touching the collider, which explains the zero damage.
    EXPECT_GT(left, 1.5f);
    EXPECT_EQ(Taken(TargetType::TargetObject, target), 0);

    // A reused projectile launched at a target it cannot reach while standing still stalls.
    Step(120);
    ability->speed = 0;
    arrow = Release();
    Step(3);
    EXPECT_FALSE(arrow->impacted);
    // After 3 frames the projectile still counts as flying; by frame 11, about 0.18 s after the
    // release, the stall has ended it.
    Step(8);
    EXPECT_TRUE(arrow->impacted);
    EXPECT_EQ(Taken(TargetType::TargetObject, target), 0);
}

TEST_F(ThrownProjectileTest, AStickingProjectileStaysTenSecondsInAWallButNotOnACreature) {
    ability->stickMode = 1;
    // Shorter than the 10 s a stuck projectile would stay, so the pool takes it back first: 5 s
    // are 300 frames, within the 320 allowed.
    ability->projectileLifetime = 5.f;
    Place(TargetType::TargetObject, {30.f, 0.f, 50.f});
    auto* wall = engine::GameObject::Create("Wall");
    // The box is 2 deep around z = 36, so its front face lies at z = 35, well before the target at
    // z = 50.
    wall->transform()->setPosition({30.f, 0.5f, 36.f});
    wall->AddComponent<engine::BoxCollider>()->size = {4.f, 4.f, 2.f}; // thicker than a frame's flight
    ThrownProjectile* arrow = Release();
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    EXPECT_FLOAT_EQ(arrow->stayTime, 10.f);
    EXPECT_TRUE(StepUntil([&] { return !arrow->gameObject()->activeSelf(); }, 320)) << "the pool lifetime ends it";

    // The wall is otherwise unchanged, so the tag alone decides that nothing sticks to it: the
    // stay time is 0 and the projectile leaves on the next frame.
    wall->setTag(std::string(T::CreatureTag));
    arrow = Release();
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    EXPECT_FLOAT_EQ(arrow->stayTime, 0.f);
    Step();
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "gone on the next frame";
}

TEST_F(ThrownProjectileTest, AHomingProjectileWhoseTargetDiesFliesStraightOnAndAReusedOneHomesAfresh) {
    ability->flightMode = static_cast<int32_t>(ProjectileFlightMode::Homing);
    ability->homingTime = 5.f;
    // Slow enough to act during the flight: 6 units a second are 0.1 a frame, so after 20 frames
    // it has covered about 2 of the 15 units.
    ability->speed = 6;
    Place(TargetType::Creature, {30.f, 0.f, 45.f});
    ThrownProjectile* arrow = Release();
    ASSERT_TRUE(arrow->targetInAngle);
    Step(20);
    deer->transform()->setPosition({34.f, 0.f, 45.f}); // sidesteps: homing follows
    Step(5);
    const engine::Vector3 heading = arrow->transform()->forward();
    EXPECT_GT(heading.x, 0.f);
    // Sets the health directly, so the projectile has to notice the death by looking at its target
    // in the next frame.
    deer->health = 0;
    Step();
    EXPECT_TRUE(arrow->homingEnded);
    EXPECT_NE(arrow->exitDirection, engine::Vector3::zero());
    const engine::Vector3 before = arrow->transform()->position();
    // The dead target moves to the left while the projectile was heading right. Movement towards
    // +x afterwards therefore proves that it keeps its exit direction.
    deer->transform()->setPosition({20.f, 0.f, 45.f});
    Step(10);
    const engine::Vector3 moved = arrow->transform()->position() - before;
    EXPECT_GT(moved.x, 0.f) << "straight on, no longer after the target";

    Step(400);
    // Must hold before the next release; a projectile still in flight would make the pool build a
    // new one, and the reuse checks would prove nothing.
    ASSERT_FALSE(arrow->gameObject()->activeSelf());
    // The archer still has this deer as its target, so reviving it and putting it back straight
    // ahead is enough for a new shot.
    deer->health = 100;
    deer->transform()->setPosition({30.f, 0.f, 45.f});
    ThrownProjectile* again = Release();
    ASSERT_EQ(again, arrow) << "the pooled instance is reused";
    // Both values were changed by the last flight. A leftover exit direction would carry the new
    // flight off to the right instead of to the target.
    EXPECT_EQ(again->exitDirection, engine::Vector3::zero());
    EXPECT_FALSE(again->homingEnded);
    Step(10);
    EXPECT_LT(engine::Vector3::Angle(again->transform()->forward(), engine::Vector3::forward()), 5.f)
        << "one way only: at the target";
}

// The active damage-over-time objects now.
int LiveEffects() {
    // Effects that are back in their pool are inactive and are not found, so this counts the
    // running ones only.
    int n = 0;
    for (DamageOverTimeEffect* e : engine::GameObject::FindObjectsOfType<DamageOverTimeEffect>()) n += e ? 1 : 0;
    return n;
}

TEST_F(ThrownProjectileTest, AnEffectTicksOneIntervalAfterTheHitAndNeverPastItsDurationAndAHalfTenth) {
    struct Case {
        float interval;
        int ticks;
    };
    // With an interval of 1 s the ticks fall at 1, 2 and 3 s. With 1.25 s they fall at 1.25 and
    // 2.5 s, and the next, at 3.75 s, would be past the limit of 3.05 s.
    for (const Case& c : {Case{1.f, 3}, Case{1.25f, 2}}) {
        SCOPED_TRACE(c.interval);
        auto* crate = engine::GameObject::Create("Crate");
        auto* health = crate->AddComponent<TargetHealth>();
        engine::Ref<engine::GameObject> go = PrefabPool::Spawn(
            engine::Resources::Load<engine::Prefab>(T::DamageOverTimePrefabName), {}, engine::Quaternion::identity());
        auto* effect = go->GetComponent<DamageOverTimeEffect>();
        effect->Initialize("Burning", 1, c.interval, 3.f, nullptr, 1.f, nullptr, health, nullptr, nullptr, archer,
                           crate->transform(), TargetType::TargetObject);
        // The name is entered by hand because no projectile is involved here; the effect takes it
        // out again at its end, which is checked below.
        health->activeEffects.push_back("Burning");
        const int before = hits;
        std::vector<float> at;
        for (int frame = 1; frame <= 20; ++frame) {
            const int healthBefore = health->health;
            // Quarter seconds are exact in floating point and both intervals are multiples of
            // them, so each tick falls on a frame. Twenty frames make 5 s, well past the duration.
            Step(1, 0.25f);
            if (health->health < healthBefore) at.push_back(0.25f * static_cast<float>(frame));
        }
        EXPECT_EQ(static_cast<int>(at.size()), c.ticks);
        EXPECT_FLOAT_EQ(at.front(), c.interval) << "not at once";
        EXPECT_LE(at.back(), 3.05f);
        // Each tick also raises the archer's hit event, so the counter grows by the number of
        // ticks.
        EXPECT_EQ(hits - before, c.ticks);
        ASSERT_TRUE(go);
        EXPECT_FALSE(go->activeSelf()) << "back in its pool after the duration";
        EXPECT_TRUE(health->activeEffects.empty());
        engine::Object::Destroy(crate);
        Step();
    }
}

TEST_F(ThrownProjectileTest, OneEffectPerNameWhileItRunsAndANewOneAfterItExpires) {
    ability->dotEnabled = 1;
    engine::Transform* crate = Place(TargetType::TargetObject);
    // Each flight takes at most 60 frames, so the second hit lands while the 3 s effect of the
    // first still runs, and its name in the list keeps a second one from starting.
    for (int shot = 0; shot < 2; ++shot) {
        ThrownProjectile* arrow = Release();
        ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    }
    auto* health = crate->GetComponent<TargetHealth>();
    EXPECT_EQ(health->activeEffects, (std::vector<std::string>{"Burning"}));
    EXPECT_EQ(LiveEffects(), 1);
    EXPECT_TRUE(StepUntil([&] { return health->activeEffects.empty(); }, 400));
    // The name leaves the list as the effect ends; two more frames make sure its object is
    // inactive before it is counted.
    Step(2);
    EXPECT_EQ(LiveEffects(), 0);
    ThrownProjectile* arrow = Release();
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    EXPECT_EQ(health->activeEffects.size(), 1u);
    EXPECT_EQ(LiveEffects(), 1);

    ability->dotStackMode = 1;
    // The effect from the previous shot is still running under the same name, so a second live one
    // shows that this mode does not look at the list.
    arrow = Release();
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    EXPECT_EQ(LiveEffects(), 2) << "stacking mode 1 always adds";
}

TEST_F(ThrownProjectileTest, AnEffectEndsAtOnceWhenItsTargetDiesOrVanishes) {
    ability->dotEnabled = 1;
    for (bool vanish : {false, true}) {
        SCOPED_TRACE(vanish ? "vanishes" : "dies");
        Place(TargetType::Creature);
        ThrownProjectile* arrow = Release();
        ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
        EXPECT_EQ(deer->activeEffects.size(), 1u);
        ASSERT_EQ(LiveEffects(), 1);
        if (vanish) {
            // Removes the object without a death, so the effect has to find out that its target no
            // longer exists.
            engine::Object::Destroy(deer->gameObject());
        } else {
            deer->events->Kill();
        }
        Step(2);
        EXPECT_EQ(LiveEffects(), 0);
        // After vanishing, the deer pointer refers to a destroyed object, so its list may be read
        // only in the case where it merely died.
        if (!vanish) { EXPECT_TRUE(deer->activeEffects.empty()); }
        Step(310);
    }
    // The owner retargets while the projectile flies: the effect goes to the one it hits.
    CreatureAiSystem* first = (Place(TargetType::Creature), deer);
    ThrownProjectile* arrow = Release();
    // Two frames put the projectile clearly in flight before the archer's target changes.
    Step(2);
    // This replaces the archer's target and target system and the deer member; from here on, first
    // is the only way to reach the deer being shot at.
    Place(TargetType::Creature, {20.f, 0.f, 40.f});
    ASSERT_TRUE(StepUntil([&] { return arrow->impacted; }, 60));
    Step(64);
    // The contact cost 2 and the single tick within 64 frames (1.07 s) cost 1, leaving 97. Both
    // went to the deer that was hit, and the archer's new target keeps its full 100.
    EXPECT_EQ(first->health, 100 - 2 - 1);
    EXPECT_EQ(deer->health, 100);
}

} // namespace
