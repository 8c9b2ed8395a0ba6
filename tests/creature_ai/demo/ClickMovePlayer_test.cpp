// The demonstration's player: the hit relay and its displays, the click-to-move controller's
// clicks, markers, swings, regeneration and attack speed, in a scene built here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "creature_ai/demo/ClickMovePlayer.h"
#include "creature_ai/demo/CreatureHitRelay.h"
#include "creature_ai/demo/DemoPlayer.h"
#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/demo/PlayerHealthSlider.h"
#include "creature_ai/events_and_effects/CameraShake.h"
#include "creature_ai/events_and_effects/PoolLifetime.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/InputDevice.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "tests/creature_ai/CombatTextStage.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using engine::Vector3;
using lh::test::CreatureWorld;
using lh::test::EventLog;
using T = CreatureTexts;
using engine::Object;

// Each test gets the base world plus what SetUp adds here: panel, marker, demo UI and shake
// prefabs under their resource names, one controller parameter and a camera. Player(), Enemy() and
// Post() fill the scene, and PointAt() and Click() turn world points into mouse input. Step() then
// runs frames of 1/60 s. Tests that loop over cases call Runtime::Reset() and SetUp() after a pass
// to build the scene anew, so pointers from an earlier pass must not be used in the next.
class ClickMovePlayerTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        using engine::GameObject;
        auto prefab = [](const char* name, std::function<void(GameObject&)> build) {
            return std::make_shared<engine::Prefab>(name, std::move(build));
        };
        // The child names come from the text table, and the tests later read targetPanel,
        // targetNameText, targetHealthFill and targetPanelGroup without assigning them. A child
        // renamed here, or one without its component, would leave those displays without their
        // object.
        engine::Resources::Register(std::string(T::TargetPanelResource), prefab("TargetPanel", [](GameObject& root) {
                                        root.AddComponent<engine::Canvas>();
                                        root.AddComponent<engine::CanvasGroup>();
                                        GameObject::Create(std::string(T::TargetNameObjectName), root.transform())
                                            ->AddComponent<engine::Text>();
                                        GameObject::Create(std::string(T::TargetHealthObjectName), root.transform())
                                            ->AddComponent<engine::Image>();
                                    }));
        engine::Resources::Register(std::string(T::TargetMarkerResource), prefab("TargetMarker", [](GameObject& root) {
                                        root.AddComponent<engine::MeshRenderer>()->setSharedMaterial(
                                            std::make_shared<engine::Material>("Marker"));
                                    }));
        engine::Resources::Register(std::string(T::DemoUiResource), prefab("DemoUi", [](GameObject& root) {
                                        root.AddComponent<engine::Canvas>();
                                        GameObject::Create(std::string(T::PlayerHealthObjectName), root.transform())
                                            ->AddComponent<engine::Image>();
                                    }));
        engine::Resources::Register(std::string(T::CameraShakeResource),
                                    prefab("CameraShake", [](GameObject& root) { root.AddComponent<CameraShake>(); }));
        using P = engine::AnimatorControllerParameterType;
        // Added before Player() hands the controller to the Animator. The attack speed test reads
        // this Float back, so the parameter has to exist by then.
        controller->AddParameter(std::string(DemoTexts::AttackSpeedParam), P::Float);

        auto* eye = GameObject::Create("PlayerCamera")->AddComponent<engine::Camera>();
        eye->orthographic = true;
        // The orthographic size is half the view's height, so with the camera turned straight down
        // over z = 30 the view runs from z = 10 to z = 50. Points clicked by the tests must stay
        // inside that band.
        eye->orthographicSize = 20.f;
        eye->transform()->setPosition({30.f, 40.f, 30.f});
        eye->transform()->setRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));
        camera = eye;
    }

    // The player on the floor at `at`, clicking against every layer.
    ClickMovePlayer* Player(Vector3 at = {30.f, 0.f, 20.f}, std::function<void(ClickMovePlayer&)> configure = {}) {
        auto* go = engine::GameObject::Create("Player");
        go->transform()->setPosition(at);
        // The agent, animator, audio source, body renderer and relay all go on before
        // ClickMovePlayer, so they are already there when it is added.
        go->AddComponent<engine::NavMeshAgent>();
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(controller);
        go->AddComponent<engine::AudioSource>();
        engine::GameObject::Create("Body", go->transform())
            ->AddComponent<engine::MeshRenderer>()
            ->setSharedMaterial(std::make_shared<engine::Material>("Player"));
        relay = go->AddComponent<CreatureHitRelay>();
        auto* player = go->AddComponent<ClickMovePlayer>();
        player->playerCamera = camera;
        player->clickMask = engine::LayerMask{engine::Physics::DefaultRaycastLayers};
        player->enemyTag = std::string(T::CreatureTag);
        clip = engine::AudioClip::Create("Clip", 0.5f);
        // One clip serves all three lists. A test can therefore count plays, but it cannot tell a
        // hit sound from a critical or a hurt one.
        player->hitSounds = player->criticalSounds = player->hurtSounds = {clip};
        // Runs after the defaults and before the first frame, so a case can override any setting
        // above and the player's first frame already sees it.
        if (configure) configure(*player);
        Step();
        return player;
    }
    // A tagged creature that does not move when hit.
    CreatureAiSystem* Enemy(Vector3 at, int health = 1000) {
        CreatureAiSystem* s = Spawn(
            [](CreatureAiSystem& c) {
                c.wanderType = WanderType::Stationary;
                c.behaviourKind = c.startBehaviour = BehaviourKind::Companion;
                c.creatureName = "Boar";
            },
            at);
        // The tag equals the player's enemyTag, which is what lets a click on this creature select
        // it as a target.
        s->gameObject()->setTag(std::string(T::CreatureTag));
        s->mainRenderer->setSharedMaterial(std::make_shared<engine::Material>("Creature"));
        // The maximum is 1000 whatever health is passed: Enemy(at, 1) is a creature one hit from
        // death, and a caller wanting more than 1000 must raise maxHealth itself.
        s->maxHealth = 1000;
        s->health = health;
        return s;
    }
    // A plain enemy-tagged box standing on the floor: no creature record, no renderer.
    engine::Transform* Post(Vector3 at) {
        auto* go = engine::GameObject::Create("Post");
        go->setTag(std::string(T::CreatureTag));
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // Centre 1 and height 2 make the box reach from y = 0 to y = 2, with its foot at the
        // post's position. A click aimed at (30, 2, 30) meets its top face.
        box->center = {0.f, 1.f, 0.f};
        box->size = {0.5f, 2.f, 0.5f};
        return go->transform();
    }
    // The camera is orthographic and looks straight down, so the ray through this pixel is
    // vertical. Only x and z of the point decide what lies under the mouse.
    void PointAt(Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        engine::InputDevice::SetMousePosition(p.x, p.y);
    }
    // Holds the left button over `world` for `seconds`, then lets go.
    void Click(Vector3 world, float seconds = 0.2f) {
        PointAt(world);
        engine::InputDevice::PressMouseButton(0);
        // Seconds become whole frames: 0.2 s is 12 frames and 1.2 s is 72. The two frames after
        // the release let the player see the button go up before the test checks anything.
        Step(static_cast<int>(seconds * 60.f));
        engine::InputDevice::ReleaseMouseButton(0);
        Step(2);
    }
    int Plays() const { return relay->GetComponent<engine::AudioSource>()->playCount(); }

    engine::Camera* camera = nullptr;
    // Null until Player() runs, and replaced by each further call. Plays() reads through it, so it
    // needs a player first.
    CreatureHitRelay* relay = nullptr;
    std::shared_ptr<engine::AudioClip> clip;
};

TEST_F(ClickMovePlayerTest, TheRelayRaisesDamagedThenDeathAndDeathAgainForEveryFurtherHit) {
    auto* go = engine::GameObject::Create("Player");
    auto* hits = go->AddComponent<CreatureHitRelay>();
    hits->health = 5;
    hits->onDamaged.AddListener([] { EventLog::Add("damaged"); });
    hits->onDeath.AddListener([] { EventLog::Add("death"); });
    Step();
    // Health was set after the component was added, and the maximum still comes out as 5. The
    // relay takes its maximum from health during the first frame, so a test wanting another
    // maximum sets it after a Step().
    EXPECT_EQ(hits->maxHealth, 5);
    hits->Damage(10);
    // Health is not clamped at zero: 5 - 10 leaves -5.
    EXPECT_EQ(hits->health, -5);
    EXPECT_EQ(EventLog::Joined(), "damaged death");
    // The player is already below zero here, yet both events are raised again. Listeners of
    // onDeath must cope with more than one call.
    hits->Damage(1);
    EXPECT_EQ(EventLog::Joined(), "damaged death damaged death");
    // A direct call raises the death event alone, with no damaged event before it.
    hits->InvokeDeath();
    EXPECT_EQ(EventLog::Joined(), "damaged death damaged death death");
}

TEST_F(ClickMovePlayerTest, AHitReachesThePlayerAndTheDisplaysOnAScaleOfAHundred) {
    ClickMovePlayer* player = Player();
    auto* display = relay->gameObject()->AddComponent<DemoPlayer>();
    ASSERT_TRUE(display->healthImage);
    auto* sliderObject = engine::GameObject::Create(std::string(T::PlayerSliderObjectName));
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    relay->gameObject()->AddComponent<PlayerHealthSlider>();
    Step();
    // 200 - 150 leaves 50. Both displays must show 50 / 100 = 0.5 and not 50 / 200 = 0.25, because
    // they ignore the relay's maximum.
    relay->maxHealth = 200;
    relay->health = 200;
    const int before = Plays();
    relay->Damage(150);
    EXPECT_FLOAT_EQ(display->healthImage->fillAmount(), 0.5f);
    EXPECT_EQ(Plays(), before + 1); // the hurt sound
    auto flash = player->ownRenderer->material();
    // 0.75, and the fade's first step runs as it starts: one frame of 0.1 s gone.
    EXPECT_FLOAT_EQ(flash->GetFloat(DemoTexts::FlashProperty), 0.625f);
    // The fade lasts 0.1 s, which is six frames, and each takes 0.125 off the 0.75. Eight more
    // frames are enough to bring it to zero.
    Step(8);
    EXPECT_FLOAT_EQ(flash->GetFloat(DemoTexts::FlashProperty), 0.f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(ClickMovePlayerTest, AHitWithOnlyTheSliderInTheSceneUpdatesTheSliderAlone) {
    Player();
    auto* slider = engine::GameObject::Create(std::string(T::PlayerSliderObjectName))->AddComponent<engine::Slider>();
    relay->gameObject()->AddComponent<PlayerHealthSlider>();
    Step();
    // 100 - 30 gives 0.7 on the slider. The test lasts only a few frames, well short of the second
    // a regeneration tick needs, so no health comes back before the check.
    relay->Damage(30);
    Step();
    EXPECT_FALSE(DemoPlayer::Instance);
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
}

TEST_F(ClickMovePlayerTest, AttackSpeedIsAHundredOverTheIntervalRoundedToHundredths) {
    for (float interval : {1.f, 2.f, 3.f}) {
        SCOPED_TRACE(interval);
        ClickMovePlayer* player = Player({30.f, 0.f, 20.f}, [&](ClickMovePlayer& p) { p.attackInterval = interval; });
        // An interval of 3 gives 100 / 3 = 33.33, rounded to 33 and stored as 0.33. The other two
        // divide evenly, to 1 and 0.5.
        const float expected = interval == 1.f ? 1.f : interval == 2.f ? 0.5f : 0.33f;
        EXPECT_FLOAT_EQ(player->animator->GetFloat(DemoTexts::AttackSpeedParam), expected);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(ClickMovePlayerTest, ASwingLandsWithinTwoUnitsStraightLine) {
    for (float gap : {2.f, 2.01f}) {
        SCOPED_TRACE(gap);
        ClickMovePlayer* player = Player();
        CreatureAiSystem* boar = Enemy({30.f, 0.f, 30.f});
        Step();
        Vector3 at = boar->transform()->position();
        at.z -= gap;
        // The gap is taken from the boar's position after a frame, and no frame runs between this
        // line and LandSwing(), so neither side can move and change it. Exactly 2 units still
        // hits; 2.01 misses.
        player->transform()->setPosition(at);
        // Setting the target by hand skips the click, so the panel is still hidden before the
        // swing. That lets the test show that a landed swing opens it and a missed one does not.
        player->targetTransform = boar->transform();
        player->targetCreature = boar;
        const int plays = Plays();
        player->LandSwing();
        if (gap == 2.f) {
            // The comparison uses lastDamage because the amount is random and the swing may be
            // critical. The play count below is likewise only required to grow.
            EXPECT_EQ(boar->health, 1000 - player->lastDamage);
            EXPECT_EQ(boar->lastAttacker.get(), player->transform());
            EXPECT_GT(Plays(), plays);
            EXPECT_TRUE(player->targetPanel->activeSelf());
            EXPECT_EQ(player->targetNameText->text(), "Boar");
            EXPECT_FLOAT_EQ(player->targetHealthFill->fillAmount(), boar->health / 1000.f);
            EXPECT_FLOAT_EQ(boar->mainRenderer->material()->GetFloat(DemoTexts::FlashProperty), 0.625f);
            Step(7);
            EXPECT_FLOAT_EQ(boar->mainRenderer->material()->GetFloat(DemoTexts::FlashProperty), 0.f);
        } else {
            EXPECT_EQ(boar->health, 1000);
            EXPECT_EQ(Plays(), plays);
            EXPECT_FALSE(player->targetPanel->activeSelf());
        }
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(ClickMovePlayerTest, SwingsDealFiveToNineAndCriticalsTwoAndAHalfTimesRoundedHalfToEven) {
    struct Case {
        int critChance;
        std::set<int> damages;
    };
    // A chance of -1 rules criticals out and 100 makes every swing one. The critical set is 2.5
    // times the normal one: 12.5 becomes 12, 15 stays, 17.5 becomes 18, 20 stays and 22.5 becomes
    // 22, since halves go to the even neighbour.
    for (const Case& c : {Case{-1, {5, 6, 7, 8, 9}}, Case{100, {12, 15, 18, 20, 22}}}) {
        SCOPED_TRACE(c.critChance);
        ClickMovePlayer* player = Player({30.f, 0.f, 20.f}, [&](ClickMovePlayer& p) { p.critChance = c.critChance; });
        // 200 swings of at most 22 take 4400 health, more than the usual 1000, so the boar needs a
        // far larger pool to outlive the loop.
        CreatureAiSystem* boar = Enemy({30.f, 0.f, 30.f}, 1000000);
        boar->maxHealth = 1000000;
        Step();
        player->transform()->setPosition(boar->transform()->position() - Vector3{0.f, 0.f, 1.f});
        // Only the transform is set, not targetCreature, and the swings still take health off the
        // boar. LandSwing() does not need that field filled beforehand.
        player->targetTransform = boar->transform();
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            const int before = boar->health;
            player->LandSwing();
            EXPECT_EQ(before - boar->health, player->lastDamage);
            seen.insert(player->lastDamage);
        }
        // The sets must match both ways: no value outside the range and none missing. With five
        // possible results, 200 swings make a missing one very unlikely.
        EXPECT_EQ(seen, c.damages);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(ClickMovePlayerTest, ACriticalSwingShakesThePlayerCameraAndEverySwingShowsItsNumber) {
    lh::test::CombatTextStage texts;
    texts.Build();
    for (int critChance : {-1, 100}) {
        SCOPED_TRACE(critChance);
        ClickMovePlayer* player = Player({30.f, 0.f, 20.f}, [&](ClickMovePlayer& p) { p.critChance = critChance; });
        // The test places no shake object itself. After Player() there is one, named after its
        // resource and aimed at the player's camera.
        ASSERT_TRUE(CameraShake::Instance);
        EXPECT_EQ(CameraShake::Instance->shakeTarget.get(), camera->transform());
        EXPECT_EQ(CameraShake::Instance->gameObject()->name(), T::CameraShakeResource);
        CreatureAiSystem* boar = Enemy({30.f, 0.f, 30.f});
        Step();
        player->transform()->setPosition(boar->transform()->position() - Vector3{0.f, 0.f, 1.f});
        player->targetTransform = boar->transform();
        const Vector3 rest = camera->transform()->position();
        // Texts from the first pass may still be live in the second, so new ones are counted from
        // this number on, and live[shown] is the first of them.
        const size_t shown = lh::test::CombatTextStage::Live().size();
        player->LandSwing();
        // The swing's own number, then the one the creature shows for the hit it takes.
        const auto live = lh::test::CombatTextStage::Live();
        ASSERT_EQ(live.size(), shown + 2);
        EXPECT_EQ(live[shown]->text(), std::to_string(player->lastDamage));
        EXPECT_EQ(live[shown]->color, critChance == 100 ? texts.settings->critColor : texts.settings->textColor);
        // Five frames are about 0.08 s, in the middle of a shake, so the camera is off its rest
        // position only after a critical. After 25 frames, about 0.42 s, it must be back exactly
        // where it was.
        Step(5);
        EXPECT_EQ(camera->transform()->position() != rest, critChance == 100);
        Step(20); // past 0.32 s
        EXPECT_EQ(camera->transform()->position(), rest);
        // Only the player and the boar are removed, with no Runtime::Reset(), so the text stage
        // built before the loop serves both passes. The Step() lets the destruction take effect.
        Object::Destroy(player->gameObject());
        Object::Destroy(boar->gameObject());
        Step();
    }
}

TEST_F(ClickMovePlayerTest, AKillingSwingDropsTheTargetAndFadesThePanel) {
    ClickMovePlayer* player = Player();
    // With 1 health left any swing kills, since the weakest deals 5.
    CreatureAiSystem* boar = Enemy({30.f, 0.f, 30.f}, 1);
    Click(boar->transform()->position() + Vector3{0.f, 0.5f, 0.f});
    ASSERT_EQ(player->targetTransform.get(), boar->transform());
    EXPECT_TRUE(player->targetMarker->activeSelf());
    EXPECT_EQ(player->targetMarker->transform()->parent(), boar->transform());
    // The agent stops 2 units from an enemy, the same distance at which a swing still lands. Both
    // figures have to fit together, or the player would halt out of reach.
    EXPECT_FLOAT_EQ(player->agent->stoppingDistance(), 2.f);
    ASSERT_TRUE(StepUntil(
        [&] { return Vector3::Distance(player->transform()->position(), boar->transform()->position()) <= 2.f; }, 600));
    player->LandSwing();
    EXPECT_TRUE(boar->dead);
    EXPECT_FALSE(player->targetTransform);
    EXPECT_FALSE(player->targetMarker->activeSelf());
    // 150 frames are 2.5 s, so the one-second fade is about half done and alpha is near 0.5. The
    // 40 frames after it bring the total to about 3.2 s, past the end.
    Step(150); // the 2 s wait and half the fade
    EXPECT_TRUE(player->targetPanel->activeSelf());
    EXPECT_LT(player->targetPanelGroup->alpha(), 0.6f);
    Step(40);
    EXPECT_FALSE(player->targetPanel->activeSelf());
    // Alpha goes back to 1 once the panel is hidden, so the next target's panel does not open
    // transparent.
    EXPECT_FLOAT_EQ(player->targetPanelGroup->alpha(), 1.f);
}

TEST_F(ClickMovePlayerTest, InOutlineModeTheTargetIsOutlinedAndEscapeLetsItGo) {
    ClickMovePlayer* player = Player({30.f, 0.f, 10.f}, [](ClickMovePlayer& p) { p.highlightMode = 1; });
    CreatureAiSystem* boar = Enemy({30.f, 0.f, 30.f});
    Click(boar->transform()->position() + Vector3{0.f, 0.5f, 0.f});
    ASSERT_EQ(player->targetTransform.get(), boar->transform());
    // Mode 1 outlines the target and leaves the marker off; the default mode shows the marker
    // instead.
    EXPECT_FALSE(player->targetMarker->activeSelf());
    // The handle is kept and read again after Escape, so the outline has to be switched off on
    // this same material instance.
    auto outline = boar->mainRenderer->material();
    EXPECT_EQ(outline->GetColor(DemoTexts::OutlineColorProperty), player->highlightColor);
    EXPECT_EQ(outline->GetInt(DemoTexts::OutlineToggleProperty), 1);
    EXPECT_FLOAT_EQ(outline->GetFloat(DemoTexts::OutlineWidthProperty), 0.1f);
    engine::InputDevice::TapKey(engine::KeyCode::Escape);
    Step(2);
    EXPECT_FALSE(player->targetTransform);
    EXPECT_EQ(outline->GetInt(DemoTexts::OutlineToggleProperty), 0);
    EXPECT_TRUE(player->targetPanel->activeSelf());
    Step(190); // the 2 s wait and the 1 s fade
    EXPECT_FALSE(player->targetPanel->activeSelf());
}

TEST_F(ClickMovePlayerTest, AGroundClickDropsTheTargetOnlyBeyondThreeAndAHalfUnits) {
    struct Case {
        float distance;
        int highlightMode;
        bool dropped;
    };
    // 3.499: the click's hit point is exact only to a few millionths.
    for (const Case& c : {Case{3.499f, 0, false}, Case{3.6f, 0, true}, Case{3.6f, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " mode " << c.highlightMode);
        ClickMovePlayer* player =
            Player({30.f, 0.f, 10.f}, [&](ClickMovePlayer& p) { p.highlightMode = c.highlightMode; });
        engine::Transform* post = Post({30.f, 0.f, 30.f});
        Click({30.f, 2.f, 30.f});
        ASSERT_EQ(player->targetTransform.get(), post);
        const Vector3 ground{30.f + c.distance, 0.f, 30.f};
        Click(ground);
        EXPECT_EQ(!player->targetTransform, c.dropped);
        if (c.dropped) {
            EXPECT_EQ(player->moveTarget, ground);
            // Walking to a point stops 1 unit short, against 2 for an enemy. Dropping the target
            // has to change the distance back.
            EXPECT_FLOAT_EQ(player->agent->stoppingDistance(), 1.f);
            // The destination may be moved slightly onto the navigation mesh, hence the tolerance.
            EXPECT_NEAR(player->agent->destination().x, ground.x, 0.05f);
        }
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(ClickMovePlayerTest, AGroundClickNearThePlayerSetsTheMoveTargetButNoPath) {
    for (float distance : {1.9f, 2.2f}) {
        SCOPED_TRACE(distance);
        ClickMovePlayer* player = Player({30.f, 0.f, 20.f});
        const Vector3 ground{30.f, 0.f, 20.f + distance};
        Click(ground);
        EXPECT_EQ(player->moveTarget, ground);
        // The limit is 2 units: a click at z = 21.9 gives no path, one at z = 22.2 does. A path
        // still being computed counts as well, so the check does not depend on when it is ready.
        EXPECT_EQ(player->agent->hasPath() || player->agent->pathPending(), distance > 2.f);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(ClickMovePlayerTest, APressMarksItsFirstPointAndALongOneItsLastAgain) {
    struct Case {
        float seconds;
        int markers;
    };
    for (const Case& c : {Case{0.3f, 1}, Case{1.2f, 2}}) {
        SCOPED_TRACE(c.seconds);
        ClickMovePlayer* player = Player({30.f, 0.f, 10.f}, [](ClickMovePlayer& p) {
            p.clickMarkerPrefab = std::make_shared<engine::Prefab>("Marker", [](engine::GameObject&) {});
        });
        Click({30.f, 0.f, 25.f}, c.seconds);
        // The markers are found by their numbered names, so a missing second name means that only
        // one was ever made.
        engine::GameObject* first = engine::GameObject::Find("Marker (1)");
        engine::GameObject* second = engine::GameObject::Find("Marker (2)");
        ASSERT_NE(first, nullptr);
        EXPECT_FLOAT_EQ(first->GetComponent<PoolLifetime>()->lifetime, 2.f);
        EXPECT_NEAR(first->transform()->position().y, 0.5f, 1e-4f);
        EXPECT_EQ(second != nullptr, c.markers == 2);
        if (second) {
            // The marker left at the end of a long press lives 1 s, while the one at its start
            // lives 2 s. Both sit 0.5 above the clicked point.
            EXPECT_FLOAT_EQ(second->GetComponent<PoolLifetime>()->lifetime, 1.f);
            EXPECT_EQ(second->transform()->position(), (player->moveTarget + Vector3{0.f, 0.5f, 0.f}));
        }
        // Releasing the button clears the press state. If it stayed set, the next press would
        // carry over this one's marker flag and hold time.
        EXPECT_FALSE(player->markerSpawned);
        EXPECT_FLOAT_EQ(player->holdTimer, 0.f);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(ClickMovePlayerTest, ClickRaysWaitWhileTheAttackClipPlays) {
    ClickMovePlayer* player = Player({30.f, 0.f, 10.f});
    player->animator->Play("Attack", 0, 0.f);
    Step();
    PointAt({30.f, 0.f, 25.f});
    engine::InputDevice::PressMouseButton(0);
    // Twelve frames are 0.2 s. The click timer keeps counting during the attack clip, but no ray
    // is cast, so moveTarget keeps its zero value.
    Step(12);
    EXPECT_EQ(player->moveTarget, Vector3::zero());
    EXPECT_GT(player->clickTimer, 0.15f);
    player->animator->Play("Idle", 0, 0.f);
    // The button is still down from before, so the waiting ray goes out as soon as the attack clip
    // is gone, without a new press.
    Step(2);
    EXPECT_EQ(player->moveTarget, Vector3(30.f, 0.f, 25.f));
}

TEST_F(ClickMovePlayerTest, RegenerationTicksEverySecondBelowTheMaximumOnly) {
    ClickMovePlayer* player = Player();
    auto* display = relay->gameObject()->AddComponent<DemoPlayer>();
    Step();
    ASSERT_EQ(relay->maxHealth, 100);
    relay->health = 99;
    player->regenTimer = 0.f;
    // 61 frames are just over one second, enough for one tick even if the summed frame times fall
    // slightly short at 60.
    Step(61);
    EXPECT_EQ(relay->health, 100);
    EXPECT_FLOAT_EQ(display->healthImage->fillAmount(), 1.f);
    Step(180);
    EXPECT_EQ(relay->health, 100);
    // The timer runs on at full health, here for 180 frames or 3 s. It is already past one second
    // when health drops to 90, so a single frame is enough to reach 91.
    EXPECT_GT(player->regenTimer, 2.9f); // not reset at full health
    relay->health = 90;
    Step();
    EXPECT_EQ(relay->health, 91); // the first tick after a hit comes at once
}

} // namespace
