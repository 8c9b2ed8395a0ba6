// The demonstration's weapons and damage testers against real creatures: the hitscan timeline, its
// tag filter and surface effects, the camera ray's inclusive damage, the cone, the click tester and
// the legacy weapon animation.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "creature_ai/demo/CameraHitscanWeapon.h"
#include "creature_ai/demo/CameraRayInteractor.h"
#include "creature_ai/demo/ClickDamageTester.h"
#include "creature_ai/demo/ConeAttackKey.h"
#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/demo/HitscanWeapon.h"
#include "creature_ai/demo/WeaponAnimation.h"
#include "platform/anim/Animation.h"
#include "platform/input/InputDevice.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "tests/creature_ai/CombatTextStage.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using engine::Vector3;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Lines a weapon up with a creature that survives many hits, then steps frames and reads the
// creature's health, last attacker and death force. Target puts the creature at z 30 and Holder
// puts the weapon in front of it on the same x, so a shot along +z hits unless a test turns the
// weapon. Input stays down until it is released, and 60 frames make a second. Tests that loop over
// cases rebuild the whole scene after each one, so no creature, effect or timer carries over.
class DemoWeaponsTest : public CreatureWorld {
protected:
    // A creature at the floor's centre that stands still when hit (a companion without a leader does
    // not fight back) and has plenty of health.
    CreatureAiSystem* Target(const std::string& tag = std::string(T::CreatureTag), Vector3 at = {30.f, 0.f, 30.f}) {
        // The kind is set together with the start kind, so both name the same behaviour from the
        // outset.
        CreatureAiSystem* s = Spawn(
            [](CreatureAiSystem& c) {
                c.wanderType = WanderType::Stationary;
                c.behaviourKind = c.startBehaviour = BehaviourKind::Companion;
            },
            at);
        s->gameObject()->setTag(tag);
        s->maxHealth = s->health = 1000;
        return s;
    }
    // A weapon holder half a unit up, `gap` short of the capsule's front, facing +z.
    template <class W> W* Holder(float gap = 2.5f) {
        auto* player = engine::GameObject::Create("Player");
        // The hand is a child of the player so that the weapon's root differs from its own
        // transform. The tests can then tell which of the two is recorded as attacker or used as
        // the effects' parent.
        auto* hand = engine::GameObject::Create("Hand", player->transform());
        // The capsule's front is at z 29.5, half a unit before its centre, so the default gap of
        // 2.5 puts the hand at z 27.
        hand->transform()->setPosition({30.f, 0.5f, 29.5f - gap});
        // These types get a camera on the same object, added before the component itself. Types
        // derived from CameraHitscanWeapon are covered too, but CameraRayInteractor is not, so its
        // test adds one by hand.
        if constexpr (std::is_base_of_v<CameraHitscanWeapon, W> || std::is_same_v<W, ClickDamageTester>)
            hand->AddComponent<engine::Camera>();
        return hand->AddComponent<W>();
    }
    static void Turn(engine::Component* c, float yaw) {
        c->transform()->setRotation(engine::Quaternion::Euler(0.f, yaw, 0.f));
    }
};

TEST_F(DemoWeaponsTest, HitscanAimsAfterASecondOfReadinessAndLandsSevenTenthsLater) {
    CreatureAiSystem* creature = Target();
    auto* weapon = Holder<HitscanWeapon>();
    weapon->creatureTags = {std::string(T::CreatureTag)};
    Step();
    engine::InputDevice::PressMouseButton(0);
    std::vector<float> aims, hits;
    std::vector<int> damages;
    bool pending = false;
    int health = creature->health, rolled = 0;
    // The button stays down for 4 s. One cycle is 1 s of readiness plus 0.7 s of delay, so aims
    // fall near 1.0 and 2.7 s and hits near 1.7 and 3.4 s. A third aim would come at about 4.4 s,
    // after the loop.
    for (int i = 0; i < 240; ++i) {
        Step();
        // Only the change from not pending to pending counts as an aim, since the flag stays set
        // for the whole 0.7 s. The damage is noted here because it is rolled at the aim, and the
        // later health loss must equal it.
        if (weapon->hitPending && !pending) {
            aims.push_back(engine::Time::time());
            rolled = weapon->currentDamage;
        }
        pending = weapon->hitPending;
        if (creature->health != health) {
            hits.push_back(engine::Time::time());
            damages.push_back(health - creature->health);
            EXPECT_EQ(damages.back(), rolled);
            health = creature->health;
        }
    }
    ASSERT_EQ(aims.size(), 2u);
    ASSERT_EQ(hits.size(), 2u); // at most one hit per 1.7 s
    EXPECT_NEAR(aims[0], 1.f + 1.f / 60, 0.02f);
    EXPECT_NEAR(hits[0] - aims[0], 0.7f, 0.02f);
    EXPECT_NEAR(aims[1] - hits[0], 1.f, 0.04f); // within the frames a float sum of 1/60 takes
    EXPECT_NEAR(hits[1] - aims[1], 0.7f, 0.02f);
    // The upper bound is 9 here, unlike the camera ray, which can also deal 10.
    for (int d : damages) {
        EXPECT_GE(d, 5);
        EXPECT_LE(d, 9);
    }
    // The root is the player object, not the hand that carries the weapon.
    EXPECT_EQ(creature->lastAttacker.get(), weapon->transform()->root());
}

TEST_F(DemoWeaponsTest, AHitscanMissStartsTheReadinessOver) {
    CreatureAiSystem* creature = Target();
    auto* weapon = Holder<HitscanWeapon>();
    weapon->creatureTags = {std::string(T::CreatureTag)};
    Turn(weapon, 180.f);
    Step();
    engine::InputDevice::PressMouseButton(0);
    Step(90); // missed at 1.0 s
    // After 90 frames a timer that had kept running would show 1.5 s. Having started over at the
    // miss, it shows about 0.5 s.
    EXPECT_LT(weapon->fireTimer, 0.6f);
    Turn(weapon, 0.f);
    Step(20);
    // The weapon faces the creature again, but only about 0.83 s of the new second has passed, so
    // it must not have aimed yet.
    EXPECT_FALSE(weapon->hitPending);
    ASSERT_TRUE(StepUntil([&] { return weapon->hitPending; }, 30));
    // The pending hit takes 42 frames to land, so 60 are enough.
    StepUntil([&] { return !weapon->hitPending; }, 60);
    EXPECT_LT(creature->health, 1000);
}

TEST_F(DemoWeaponsTest, OnlyListedCreatureTagsTakeDamageAndSurfaceTagsTakeTheImpact) {
    struct Case {
        const char* tag;
        bool damaged;
        bool blood;
        bool impact;
    };
    const std::vector<Case> cases{{"Creature", true, true, false},
                                  {"Wall", false, false, true},
                                  {"Ground", false, false, true},
                                  {"Untagged", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CreatureAiSystem* creature = Target(c.tag);
        auto* weapon = Holder<HitscanWeapon>();
        // A second tag in the list shows that matching one of several entries is enough for
        // damage.
        weapon->creatureTags = {std::string(T::CreatureTag), "Player"};
        weapon->spawnBloodEffect = weapon->spawnImpactEffect = true;
        weapon->bloodEffectPrefab = std::make_shared<engine::Prefab>("Blood", [](engine::GameObject&) {});
        weapon->impactEffectPrefab = std::make_shared<engine::Prefab>("Impact", [](engine::GameObject&) {});
        Step();
        engine::InputDevice::PressMouseButton(0);
        // 110 frames are about 1.83 s: past the first hit at 1.7 s and well before a second one at
        // 3.4 s, so each case sees a single shot.
        Step(110);
        EXPECT_EQ(creature->health < 1000, c.damaged);
        // Pooled instances are numbered from 1, so this name exists only if the first one was
        // spawned in this case.
        engine::GameObject* blood = engine::GameObject::Find("Blood (1)");
        engine::GameObject* impact = engine::GameObject::Find("Impact (1)");
        EXPECT_EQ(blood != nullptr, c.blood);
        EXPECT_EQ(impact != nullptr, c.impact);
        engine::Transform* root = weapon->transform()->root();
        if (blood) { EXPECT_EQ(blood->transform()->parent(), root); }
        if (impact) {
            EXPECT_EQ(impact->transform()->parent(), root);
            // The shot travels along +z, so the normal of the surface it meets points back along
            // -z.
            EXPECT_NEAR(impact->transform()->forward().z, -1.f, 1e-4f); // along the hit normal
        }
        engine::InputDevice::ReleaseMouseButton(0);
        // Each case starts from an empty scene, which also lets the effect numbering begin again.
        // SetUp runs after the last case as well, leaving the fixture in its usual state for
        // teardown.
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(DemoWeaponsTest, APendingHitOnACreatureGoneByThenIsDropped) {
    CreatureAiSystem* creature = Target();
    auto* weapon = Holder<HitscanWeapon>();
    weapon->creatureTags = {std::string(T::CreatureTag)};
    Step();
    engine::InputDevice::PressMouseButton(0);
    ASSERT_TRUE(StepUntil([&] { return weapon->hitPending; }, 90));
    engine::Object::Destroy(creature->gameObject());
    Step(50);
    EXPECT_FALSE(weapon->hitPending);
    // The 50 frames are 0.83 s and the hit was due after 0.7 s, which leaves about 0.13 s on the
    // timer. So the timer restarts when the hit falls due and not when the creature disappears.
    EXPECT_LT(weapon->fireTimer, 0.2f);
}

TEST_F(DemoWeaponsTest, TheTwinsPushTheDeadWithTheirOwnForce) {
    for (bool camera : {false, true}) {
        SCOPED_TRACE(camera ? "camera" : "own transform");
        CreatureAiSystem* creature = Target();
        // With one point of health left, even the lowest roll of 5 kills, so the first hit sets
        // the death force.
        creature->health = 1;
        // Both results convert to the base pointer, so the rest of the test treats the two weapons
        // alike.
        HitscanWeapon* weapon = camera ? Holder<CameraHitscanWeapon>() : Holder<HitscanWeapon>();
        weapon->creatureTags = {std::string(T::CreatureTag)};
        Step();
        engine::InputDevice::PressMouseButton(0);
        ASSERT_TRUE(StepUntil([&] { return creature->dead; }, 120));
        EXPECT_EQ(creature->deathForce, camera ? 500 : 200);
        engine::InputDevice::ReleaseMouseButton(0);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(DemoWeaponsTest, TheCameraRayDealsFiveToTenInclusiveAndRetriesAfterAMiss) {
    CreatureAiSystem* creature = Target();
    // 300 hits of at most 10 take no more than 3000, so the creature cannot die during the loop.
    creature->maxHealth = creature->health = 100000;
    lh::test::CombatTextStage texts;
    texts.Build();
    auto* ray = Holder<CameraRayInteractor>();
    ray->rayCamera = ray->gameObject()->AddComponent<engine::Camera>();
    // Without an interval the ray strikes on every frame. A frame without a hit would add 0 to the
    // set and fail the comparison below.
    ray->rayInterval = 0.f;
    Step();
    engine::InputDevice::PressMouseButton(0);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int before = creature->health;
        Step();
        seen.insert(before - creature->health);
    }
    // With 300 rolls over six values it is practically impossible to miss one, so the set shows
    // both ends of the range and nothing outside it.
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9, 10}));
    ASSERT_FALSE(lh::test::CombatTextStage::Live().empty());
    const int shown = std::stoi(lh::test::CombatTextStage::Live().back()->text());
    EXPECT_TRUE(shown >= 5 && shown <= 10);

    // From an origin object, raised by half its height; a miss keeps the timer running.
    auto* origin = engine::GameObject::Create("Origin");
    origin->transform()->setPosition({30.f, 0.f, 27.f});
    // The origin faces away from the creature, so the ray misses although the button is still held
    // from the first part.
    origin->transform()->setRotation(engine::Quaternion::Euler(0.f, 180.f, 0.f));
    ray->rayMode = 1;
    ray->rayOrigin = origin;
    ray->rayInterval = 1.f;
    ray->rayTimer = 0.f;
    Step(90);
    // 90 frames give 1.5 s. A miss that reset the timer at the 1 s interval would leave about 0.5
    // s here.
    EXPECT_GT(ray->rayTimer, 1.4f);
    const int before = creature->health;
    origin->transform()->setRotation(engine::Quaternion::identity());
    // One frame is enough, because the timer is already past its interval and the first ray that
    // meets the creature hurts it at once.
    Step();
    EXPECT_LT(creature->health, before);
    EXPECT_FLOAT_EQ(ray->ray.origin().y, 0.5f);
    EXPECT_FLOAT_EQ(ray->rayTimer, 0.f);
}

TEST_F(DemoWeaponsTest, TheConeHitsUpToItsAngleAndNeverBehind) {
    struct Case {
        const char* what;
        Vector3 offset;
        bool hit;
    };
    // At 4 units ahead this gives an x of about 4.14, one degree outside the 45 that still count.
    const float tan46 = std::tan(46.f * engine::Mathf::Deg2Rad);
    // All but the last creature are less than 6 units away (the farthest about 5.76), so the angle
    // alone decides those cases. The last is straight ahead, so only its distance of 6.6 can
    // exclude it.
    const std::vector<Case> cases{{"ahead", {0.f, 0.f, 2.f}, true},
                                  {"45 degrees right", {3.f, 0.f, 3.f}, true},
                                  {"45 degrees left", {-4.f, 0.f, 4.f}, true},
                                  {"46 degrees right", {4.f * tan46, 0.f, 4.f}, false},
                                  {"behind", {0.f, 0.f, -3.f}, false},
                                  {"beyond the radius", {0.f, 0.f, 6.6f}, false}};
    auto* cone = engine::GameObject::Create("Cone")->AddComponent<ConeAttackKey>();
    cone->transform()->setPosition({20.f, 0.f, 20.f});
    cone->coneMask = engine::LayerMask{1};
    std::vector<CreatureAiSystem*> creatures;
    // The creatures are spawned in the order of the cases, so one index serves both lists and a
    // single click tests them all.
    for (const Case& c : cases)
        creatures.push_back(Target(std::string(T::CreatureTag), Vector3{20.f, 0.f, 20.f} + c.offset));
    Step();
    // Level with the creatures, which stand on the navigation mesh's surface.
    cone->transform()->setPosition({20.f, creatures[0]->transform()->position().y, 20.f});
    engine::InputDevice::PressMouseButton(0);
    Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(creatures[i]->health, cases[i].hit ? 995 : 1000);
        if (cases[i].hit) { EXPECT_EQ(creatures[i]->lastAttacker.get(), cone->transform()); }
    }
}

TEST_F(DemoWeaponsTest, TheClickTesterHurtsTheClickedCreatureWithinFiftyUnits) {
    // The two gaps lie one unit either side of the 50 unit reach.
    for (float gap : {49.f, 51.f}) {
        SCOPED_TRACE(gap);
        CreatureAiSystem* creature = Target();
        auto* tester = Holder<ClickDamageTester>(gap);
        auto* attacker = engine::GameObject::Create("Attacker");
        tester->attacker = attacker;
        // A ray through the screen's centre runs along the camera's forward axis and so straight
        // at the creature.
        engine::InputDevice::SetMousePosition(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
        Step();
        engine::InputDevice::PressMouseButton(0);
        Step(3);
        EXPECT_EQ(creature->health, gap < 50.f ? 995 : 1000);
        if (gap < 50.f) { EXPECT_EQ(creature->lastAttacker.get(), attacker->transform()); }
        engine::InputDevice::ReleaseMouseButton(0);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(DemoWeaponsTest, TheWeaponSkipsItsWalkWhileTheAttackPlays) {
    auto* go = engine::GameObject::Create("Weapon");
    auto* animation = go->AddComponent<engine::Animation>();
    // The attack lasts half a second and does not loop, so it ends by itself. The walk and the
    // idle loop.
    animation->AddClip(std::make_shared<engine::AnimationClip>("Attack", 0.5f, false));
    animation->AddClip(std::make_shared<engine::AnimationClip>("Walk", 1.f, true));
    animation->AddClip(std::make_shared<engine::AnimationClip>("Idle", 1.f, true));
    auto* weapon = go->AddComponent<WeaponAnimation>();
    weapon->attackClipName = "Unset";
    Step();
    // The name set above is replaced by the weapon at start, so a value given beforehand does not
    // last.
    EXPECT_EQ(weapon->attackClipName, DemoTexts::WeaponAttackClip);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ((*animation)["Idle"]->speed, 0.5f);

    engine::InputDevice::PressKey(engine::KeyCode::W);
    engine::InputDevice::PressMouseButton(0);
    Step(10);
    EXPECT_TRUE(animation->IsPlaying("Attack"));
    EXPECT_FALSE(animation->IsPlaying("Walk"));
    engine::InputDevice::ReleaseMouseButton(0);
    // 20 frames, or 0.33 s, after the click the attack still has time left. Another 30 take it
    // past its end, and the walk begins because W is still down.
    Step(10);
    EXPECT_TRUE(animation->IsPlaying("Attack")); // plays out
    Step(30);
    EXPECT_TRUE(animation->IsPlaying("Walk"));
    EXPECT_FLOAT_EQ((*animation)["Walk"]->speed, 0.65f);
    engine::InputDevice::PressKey(engine::KeyCode::LeftShift);
    Step();
    EXPECT_FLOAT_EQ((*animation)["Walk"]->speed, 1.f);
}

} // namespace
