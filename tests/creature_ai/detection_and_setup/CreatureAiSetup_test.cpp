// The creature set-up on a baked floor: derived values, the attack-type rule, the shared objects of
// a scene, the follower's rules, waypoint fallbacks, the health bar's texts and a missing bar.
#include <gtest/gtest.h>

#include <cmath>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/WorldHealthBar.h"
#include "creature_ai/demo/CullingRelay.h"
#include "creature_ai/demo/DelayedCullingRelay.h"
#include "platform/math/Random.h"
#include "platform/object/Tags.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;

// The empty subclass gives these tests a suite name of their own, while the world and the spawning
// come from CreatureWorld.
class CreatureAiSetupTest : public CreatureWorld {};

// Walks the root objects of the active scene and compares exact names. An object of the same name
// that hangs under a parent is not counted, nor is one in a scene that is no longer active.
int CountNamed(std::string_view name) {
    int n = 0;
    for (auto* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->name() == name) ++n;
    return n;
}

// Each row spawns a fresh creature, lets configure write its settings, and then reads what the
// set-up derived from them. The checks run straight after Spawn with no Step in between, so the
// values have to be ready before the creature's first frame.
TEST_F(CreatureAiSetupTest, DerivedValuesFollowTheSettings) {
    struct Case {
        const char* what;
        CreatureWorld::Configure configure;
        std::function<void(CreatureAiSystem&)> check;
    };
    // A configure of {} leaves the prefab's settings as they are. The two tilt rows fit an angle
    // divided by 90: 25 / 90 = 0.2778 and 90 / 90 = 1.0.
    const std::vector<Case> cases{
        {"tilt 25 gives 0.2778", [](CreatureAiSystem& s) { s.maxTiltAngle = 25; },
         [](CreatureAiSystem& s) { EXPECT_NEAR(s.maxTiltComponent, 0.2778f, 1e-4f); }},
        {"tilt 90 gives 1.0", [](CreatureAiSystem& s) { s.maxTiltAngle = 90; },
         [](CreatureAiSystem& s) { EXPECT_FLOAT_EQ(s.maxTiltComponent, 1.f); }},
        {"retreat distance from the reach distance, first wait the stored delay",
         {},
         [](CreatureAiSystem& s) {
             EXPECT_EQ(s.retreatDistance, 6);
             // The timer is exactly 1.0 whatever was drawn for attackDelay. That delay is random,
             // so it can be held only to its range of 1 to 3, both ends allowed.
             EXPECT_FLOAT_EQ(s.attackTimer, 1.f);
             EXPECT_GE(s.attackDelay, 1.f);
             EXPECT_LE(s.attackDelay, 3.f);
         }},
        {"health full, start where it woke, out of combat", [](CreatureAiSystem& s) { s.maxHealth = 40; },
         [](CreatureAiSystem& s) {
             EXPECT_EQ(s.health, 40);
             EXPECT_EQ(s.combatState, 0);
             // The start is compared with the spawn point within 0.2 because it is taken on the
             // baked mesh, which need not match the requested coordinates exactly.
             EXPECT_LT(engine::Vector3::Distance(s.startPosition, {30.f, 0.f, 30.f}), 0.2f) << "on the mesh";
             // A new creature counts as blocked until a line-of-attack check finds the way clear.
             EXPECT_TRUE(s.lineOfAttackBlocked);
         }},
        {"distance switch with a ranged prefab starts melee, the Animator at 1",
         [](CreatureAiSystem& s) {
             // The switch overrides the configured type: Ranged goes in and Melee comes out. The
             // Animator still gets 1, the same value as the purely ranged creature of the next
             // row, so here the parameter does not follow attackType.
             s.switchAttackTypeByDistance = 1;
             s.attackType = AttackType::Ranged;
         },
         [](CreatureAiSystem& s) {
             EXPECT_EQ(s.attackType, AttackType::Melee);
             EXPECT_EQ(s.animator->GetInteger(CreatureTexts::AttackTypeParam), 1);
         }},
        {"a ranged creature tells the Animator 1", [](CreatureAiSystem& s) { s.attackType = AttackType::Ranged; },
         [](CreatureAiSystem& s) { EXPECT_EQ(s.animator->GetInteger(CreatureTexts::AttackTypeParam), 1); }},
        {"empty waypoints make a stationary creature",
         [](CreatureAiSystem& s) {
             // The list of waypoints is left empty, so there is nothing to walk to and the type
             // falls back to Stationary. The stopping distance is then the reach distance of 3.0,
             // not the 0.1 of the next row.
             s.wanderType = WanderType::Waypoints;
             s.waypointReachDistance = 3.f;
         },
         [](CreatureAiSystem& s) {
             EXPECT_EQ(s.wanderType, WanderType::Stationary);
             EXPECT_FLOAT_EQ(s.agent->stoppingDistance(), 3.f);
         }},
        {"loop waypoints: stopping 0.1 and the first point as destination",
         [](CreatureAiSystem& s) {
             s.wanderType = WanderType::Waypoints;
             s.waypoints = {{40.f, 0.f, 30.f}, {40.f, 0.f, 40.f}};
         },
         [](CreatureAiSystem& s) {
             EXPECT_FLOAT_EQ(s.agent->stoppingDistance(), 0.1f);
             // The destination is allowed 0.2 of slack, as the agent may move the requested point
             // onto the mesh.
             EXPECT_LT(engine::Vector3::Distance(s.agent->destination(), {40.f, 0.f, 30.f}), 0.2f);
         }},
        {"hit point at half a unit over a scale of 2",
         [](CreatureAiSystem& s) {
             // The local height is divided by the scale: 0.5 / 2 = 0.25, which keeps the point
             // half a unit up in world space.
             s.transform()->setLocalScale({2.f, 2.f, 2.f});
         },
         [](CreatureAiSystem& s) { EXPECT_FLOAT_EQ(s.aimPoint->localPosition().y, 0.25f); }},
        {"a head point one unit up, and a second audio source copying the first",
         [](CreatureAiSystem& s) { s.GetComponent<engine::AudioSource>()->setMaxDistance(42.f); },
         [](CreatureAiSystem& s) {
             EXPECT_FLOAT_EQ(s.headTransform->localPosition().y, 1.f);
             ASSERT_TRUE(s.audioSourceB);
             // The two pointers have to differ, or the distance check below would pass on one
             // source held twice.
             EXPECT_NE(s.audioSourceA.get(), s.audioSourceB.get());
             EXPECT_FLOAT_EQ(s.audioSourceB->maxDistance(), 42.f);
         }},
        {"an aggressive timid creature becomes steady",
         [](CreatureAiSystem& s) {
             s.behaviourKind = BehaviourKind::Aggressive;
             s.confidence = Confidence::Timid;
         },
         [](CreatureAiSystem& s) { EXPECT_EQ(s.confidence, Confidence::Steady); }},
        {"root motion: agent speed 0 and the Animator moves the body", [](CreatureAiSystem& s) { s.movementMode = 0; },
         [](CreatureAiSystem& s) {
             // The two settings belong together: with root motion the Animator moves the body, so
             // the agent's own speed is 0 and the two do not both push it.
             EXPECT_FLOAT_EQ(s.agent->speed(), 0.f);
             EXPECT_TRUE(s.animator->applyRootMotion);
         }},
        {"factions become the lookup lists",
         [](CreatureAiSystem& s) {
             // Each pair is a faction and its relation. The set-up splits them into two parallel
             // lists, so index 1 gives faction 5 in one and relation 2 in the other; the order has
             // to stay the same in both.
             s.factionRelations = {{2, 0}, {5, 2}};
         },
         [](CreatureAiSystem& s) {
             EXPECT_EQ(s.factionRelationIds, (std::vector<int32_t>{2, 5}));
             EXPECT_EQ(s.factionRelationValues, (std::vector<int32_t>{0, 2}));
         }},
        {"a delayed relay on the body, linked",
         [](CreatureAiSystem& s) {
             s.visibilityCulling = 1;
             s.cullingDelay = 1;
         },
         [](CreatureAiSystem& s) {
             // The relay sits on the renderer's object, not on the creature's root. A culling
             // delay selects the delayed type in place of the plain one, so the plain one has to
             // be absent.
             auto* relay = s.mainRenderer->gameObject()->GetComponent<DelayedCullingRelay>();
             ASSERT_NE(relay, nullptr);
             EXPECT_EQ(relay->relaySystem.get(), &s);
             EXPECT_EQ(s.mainRenderer->gameObject()->GetComponent<CullingRelay>(), nullptr);
         }},
        {"renderer culling without its third renderer is switched off",
         [](CreatureAiSystem& s) {
             s.visibilityCulling = 1;
             s.cullingActive = 1;
             s.cullingRenderer2 = s.cullingRenderer1;
         },
         [](CreatureAiSystem& s) {
             EXPECT_EQ(s.visibilityCulling, 0);
             EXPECT_EQ(s.cullingActive, 0);
             // Switching the culling off must not leave the creature itself off, so the AI state
             // stays at 1.
             EXPECT_EQ(s.aiEnabledState, 1);
         }},
    };
    for (const Case& c : cases) {
        // The rows share the same loop, so a failure would not tell which row it belongs to
        // without this trace.
        SCOPED_TRACE(c.what);
        CreatureAiSystem* s = Spawn(c.configure);
        ASSERT_NE(s, nullptr);
        c.check(*s);
        // Removes the creature at once, so that the next row's creature does not stand on the same
        // spawn point with it.
        engine::Object::DestroyImmediate(s->gameObject());
    }
}

// Two creatures made from the same seed must agree in every drawn value. A value taken from
// anywhere but the seeded generator, or left over from the first creature, would break the
// equality.
TEST_F(CreatureAiSetupTest, SeededCreaturesDrawAlike) {
    const auto draw = [&] {
        // The seed is set before the spawn because the draws happen during it.
        engine::Random::InitState(7);
        CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) { c.randomStartRotation = 1; });
        // The values are copied into the tuple while the creature is alive; it is destroyed before
        // they are returned.
        auto out = std::tuple{s->arrivalWait, s->idleSoundInterval, s->stationaryIdleSeconds,
                              s->attackDelay, s->blockRoll,         s->transform()->rotation().eulerAngles().y};
        engine::Object::DestroyImmediate(s->gameObject());
        return out;
    };
    const auto first = draw();
    EXPECT_EQ(first, draw());
    const float yaw = std::get<5>(first);
    // The smallest start rotation is 5 degrees. The small tolerance allows for reading the angle
    // back out of a rotation.
    EXPECT_GE(yaw, 5.f - 1e-3f);
    EXPECT_EQ(yaw, std::round(yaw)) << "whole degrees";
}

TEST_F(CreatureAiSetupTest, TwoCreaturesShareOnePoolParentAndOneTextRoot) {
    // The manager is made before the creatures, so that the first set-up can find it and hand it
    // the text canvas.
    auto* manager = engine::GameObject::Create("Texts")->AddComponent<CombatTextManager>();
    CreatureAiSystem* a = Spawn();
    CreatureAiSystem* b = Spawn(Configure{}, {20.f, 0.f, 20.f});
    ASSERT_TRUE(a && b);
    // A count of 1 after two spawns shows that the second creature reused what the first had made.
    EXPECT_EQ(CountNamed(CreatureTexts::PoolParentName), 1);
    EXPECT_EQ(CountNamed(CreatureTexts::CombatTextRootResource), 1);
    EXPECT_EQ(CountNamed(CreatureTexts::CombatTextCanvasResource), 1);
    ASSERT_TRUE(CreatureAiSystem::sharedCombatTextObject);
    EXPECT_EQ(manager->textCanvas.get(), CreatureAiSystem::sharedCombatTextObject.get());
    EXPECT_NE(manager->textContainer.get(), nullptr) << "the manager's start ran with the new root";

    // A new scene has neither: the next creature makes its own.
    engine::SceneRegistry::Register("Next", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Next");
    // Lets frames pass so that the scene change is complete before the shared objects are looked
    // at.
    Step(2);
    // The shared handle is static and outlives the scene, so it has to read as empty once its
    // object is gone. Otherwise the next creature would hang its pool on a dead parent.
    EXPECT_FALSE(CreatureAiSystem::sharedPoolParent);
    Spawn();
    EXPECT_EQ(CountNamed(CreatureTexts::PoolParentName), 1);
}

TEST_F(CreatureAiSetupTest, AFollowerIsNeutralShowsItsBarAndIsNeverCulled) {
    // The leader has to exist before the spawn, since configure stores its transform as the follow
    // target.
    auto* leader = engine::GameObject::Create("Leader");
    leader->transform()->setPosition({35.f, 0.f, 30.f});
    CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
        c.behaviourKind = BehaviourKind::Follower;
        c.followTarget = leader->transform();
        c.showHealthBar = 1;
        c.visibilityCulling = 1;
        c.cullingActive = 1;
        c.cullingRendererCount = 0;
        // The settings ask for culling and use a layer other than 0, so the checks below show the
        // follower's rules overriding them.
        c.cullingRenderer2 = c.cullingRenderer1;
        c.gameObject()->setLayer(5);
    });
    EXPECT_TRUE(s->gameObject()->CompareTag(CreatureTexts::NeutralTag));
    EXPECT_EQ(s->gameObject()->layer(), 0);
    // Row 0 is the player's relation, and 2 stands for friendly, as in the faction cases of the
    // detection tests.
    EXPECT_EQ(s->tagRelations[0].relation, 2);
    EXPECT_EQ(s->moveRun, 1);
    ASSERT_TRUE(s->healthBarObject);
    EXPECT_TRUE(s->healthBarObject->activeSelf());
    EXPECT_TRUE(s->healthBarBehaviour->enabled());
    // Hiding the renderer is what would put a culled creature to sleep; after three frames the
    // follower's AI is still on.
    s->cullingRenderer1->setEnabled(false);
    Step(3);
    EXPECT_EQ(s->aiEnabledState, 1);
}

TEST_F(CreatureAiSetupTest, TheNameJoinsItsTitleAndSitsAboveTheBar) {
    CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
        c.showHealthBar = 1;
        c.showNameText = 1;
        c.showTitleText = 1;
        c.appendTitleToName = 1;
        // The # in the name is shown as a space, and the title is appended after another space.
        c.creatureName = "Grey#Wolf";
        c.creatureTitle = "of the Hills";
        c.titleNumber = 12;
    });
    ASSERT_TRUE(s->healthBarNameText);
    EXPECT_EQ(s->healthBarNameText->text(), "Grey Wolf of the Hills");
    // (0, 3 + 0.25, 0) less the bar's own height.
    EXPECT_NEAR(s->healthBarNameText->transform()->localPosition().y, 3.25f - 1.75f, 1e-5f);
    EXPECT_FLOAT_EQ(s->healthBarNameText->lineSpacing, 0.75f);
    auto* shadow = s->healthBarNameText->gameObject()->GetComponent<engine::Shadow>();
    EXPECT_EQ(shadow->effectDistance(), engine::Vector2(0.35f, -0.35f));
    ASSERT_TRUE(s->healthBarTitleText);
    EXPECT_EQ(s->healthBarTitleText->text(), std::string(CreatureTexts::TitlePrefix) + "12");
    // Hidden until the proximity scan shows them.
    EXPECT_FALSE(s->healthBarBehaviour->enabled());
    EXPECT_FALSE(s->healthBarNameText->gameObject()->activeSelf());
    EXPECT_FALSE(s->healthBarTitleText->gameObject()->activeSelf());
    // The bar holds a link back to the creature it belongs to.
    EXPECT_EQ(s->healthBar->owner.get(), s);
}

TEST_F(CreatureAiSetupTest, AMissingBarResourceIsLoggedAndTheRestIsSetUp) {
    // The resource has to be gone before the spawn, because the bar is loaded during the set-up.
    engine::Resources::Unregister(CreatureTexts::HealthBarResource);
    CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) {
        c.showHealthBar = 1;
        c.movementMode = 0;
    });
    ASSERT_NE(s, nullptr);
    // Exactly one error is allowed, so the missing bar must not cause further ones in the steps
    // that use it.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, CreatureTexts::MissingHealthBarLogEnd));
    EXPECT_FALSE(s->healthBarObject);
    ASSERT_TRUE(s->animator);
    // Root motion and the second audio source are the evidence that the set-up went on without the
    // bar; movementMode 0 was chosen to make the first of them visible.
    EXPECT_TRUE(s->animator->applyRootMotion);
    EXPECT_TRUE(s->audioSourceB);
}

TEST_F(CreatureAiSetupTest, TheRagdollStartsInert) {
    auto prefab = CreaturePrefab();
    // The limb is added through the prefab so that it is already there when the set-up collects
    // the bodies and colliders.
    prefab->AddSetup([](engine::GameObject& root) {
        auto* limb = engine::GameObject::Create("Arm", root.transform());
        limb->AddComponent<engine::Rigidbody>();
        limb->AddComponent<engine::BoxCollider>();
    });
    CreatureAiSystem* s = Spawn(prefab);
    auto* arm = s->transform()->Find("Arm")->gameObject();
    // The limb's body is kinematic and its collider is off, so it neither falls nor collides while
    // the creature is alive. The root's capsule is treated differently and stays on as the main
    // collider.
    EXPECT_TRUE(arm->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(arm->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(s->GetComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_EQ(s->mainCollider.get(), s->GetComponent<engine::CapsuleCollider>());
}

TEST_F(CreatureAiSetupTest, StartRaisesTheStartEvent) {
    int started = 0;
    auto prefab = CreaturePrefab();
    // The listener is attached while the prefab is being built, which is early enough for an event
    // raised at the creature's start.
    prefab->AddSetup([&](engine::GameObject& root) {
        root.GetComponent<CreatureAiSystem>()->onStartEvent.AddListener([&] { ++started; });
    });
    Spawn(prefab);
    // Spawn alone does not raise the event; it comes with the first frame, and once.
    EXPECT_EQ(started, 0);
    Step();
    EXPECT_EQ(started, 1);
}

} // namespace
