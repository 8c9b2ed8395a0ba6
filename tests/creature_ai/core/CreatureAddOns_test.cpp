// The scene add-ons beside creatures: collision damage and the two creature panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/core/CollisionDamage.h"
#include "creature_ai/core/CreatureInfoPanel.h"
#include "creature_ai/core/LookedAtCreaturePanel.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Creature and Eye place their objects so that the eye looks straight at the creature. Tests that
// loop over cases reset the runtime and call SetUp again, which gives each case an empty world and
// registers the panel prefab anew.
class CreatureAddOnsTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        // One physics step then goes with each frame, so frame counts also measure physics time.
        engine::Time::setFixedDeltaTime(kFrame);
        engine::Resources::Register(
            std::string(T::TargetPanelResource),
            std::make_shared<engine::Prefab>("TargetPanel", [](engine::GameObject& root) {
                root.AddComponent<engine::Canvas>();
                auto* frame = engine::GameObject::Create("Frame", root.transform());
                // The panels find their text and image by these object names, so the prefab takes
                // them from the same constants as the code under test.
                engine::GameObject::Create(std::string(T::TargetNameObjectName), frame->transform())
                    ->AddComponent<engine::Text>();
                engine::GameObject::Create(std::string(T::TargetHealthObjectName), frame->transform())
                    ->AddComponent<engine::Image>();
            }));
    }
    // A tagged creature at the floor's centre, 40 of 50 health.
    CreatureAiSystem* Creature() {
        CreatureAiSystem* s = Spawn([](CreatureAiSystem& c) { c.creatureName = "Stag"; });
        s->gameObject()->setTag(std::string(T::CreatureTag));
        s->maxHealth = 50;
        s->health = 40;
        return s;
    }
    // An eye half a unit up, `distance` from the creature's capsule surface, looking at it.
    LookedAtCreaturePanel* Eye(float distance) {
        auto* go = engine::GameObject::Create("Eye");
        // The creature stands at z 30 and its capsule surface is at z 29.5, so the distance is
        // counted from there. With no rotation the eye looks along +z, towards the creature.
        go->transform()->setPosition({30.f, 0.5f, 29.5f - distance});
        return go->AddComponent<LookedAtCreaturePanel>();
    }
    static void LookAway(LookedAtCreaturePanel* eye) {
        eye->transform()->setRotation(engine::Quaternion::Euler(0, 180, 0));
    }
};

TEST_F(CreatureAddOnsTest, CollisionDamageHurtsACreatureItRunsInto) {
    struct Case {
        int health;
        int healthAfter;
        bool dies;
    };
    for (const Case& c : {Case{25, 15, false}, Case{10, 0, true}}) {
        SCOPED_TRACE(c.health);
        CreatureAiSystem* creature = Creature();
        creature->health = c.health;
        auto* rock = engine::GameObject::Create("Rock");
        rock->transform()->setPosition({30.f, 0.f, 27.f});
        rock->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        auto* body = rock->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // With gravity off the rock flies level at 10 units a second and covers the gap of just
        // over two units in about a quarter of a second, well within the 60 frames allowed.
        body->velocity = {0.f, 0.f, 10.f};
        auto* hurt = rock->AddComponent<CollisionDamage>();
        ASSERT_TRUE(StepUntil([&] { return creature->health != c.health; }, 60));
        Step(10); // touching on: the hit came once, on the enter
        // One hit takes 10 health: 25 becomes 15, and 10 becomes 0, which kills. A second hit
        // during the ten extra frames would leave 5 in the first case.
        EXPECT_EQ(creature->health, c.healthAfter);
        EXPECT_EQ(creature->dead, c.dies);
        // The attacker on record is the transform of the object carrying the damage component,
        // here the rock.
        EXPECT_EQ(creature->lastAttacker.get(), hurt->transform());
        if (c.dies) { EXPECT_EQ(creature->deathForce, 400); }
        // The old creature and rock are gone after this, so no pointer from this pass may be used
        // in the next. SetUp has to follow, because the next case needs the world it builds.
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(CreatureAddOnsTest, TheLookedAtPanelShowsACreatureAndHidesThreeSecondsAfterTheLastLook) {
    CreatureAiSystem* creature = Creature();
    LookedAtCreaturePanel* eye = Eye(10.f);
    Step(2);
    ASSERT_TRUE(eye->panel);
    EXPECT_TRUE(eye->panel->activeSelf());
    EXPECT_EQ(eye->shownCreature.get(), creature);
    EXPECT_EQ(eye->nameText->text(), "Stag");
    EXPECT_FLOAT_EQ(eye->healthFill->fillAmount(), 0.8f);

    // Five seconds is longer than the panel's three, so it stays up only because each look
    // restarts the time.
    Step(300); // looking on keeps it up
    EXPECT_TRUE(eye->panel->activeSelf());
    creature->health = 25;
    LookAway(eye);
    Step(); // the last refresh
    EXPECT_FLOAT_EQ(eye->healthFill->fillAmount(), 0.5f);
    // With the frame before it this makes 179 frames, or 2.98 s. Two more give 181, just over 3 s,
    // so the hiding is pinned down to within two frames.
    Step(178); // 2.98 s since
    EXPECT_TRUE(eye->panel->activeSelf());
    Step(2);
    EXPECT_FALSE(eye->panel->activeSelf());
    EXPECT_FALSE(eye->shownCreature);
    EXPECT_FLOAT_EQ(eye->panelTimer, 0.f);
}

TEST_F(CreatureAddOnsTest, ThePanelDropsACreatureAtZeroHealth) {
    CreatureAiSystem* creature = Creature();
    LookedAtCreaturePanel* eye = Eye(10.f);
    Step(2);
    LookAway(eye);
    creature->health = 0;
    // One frame is far short of the three seconds, so the creature is dropped for its health and
    // not because the time ran out.
    Step();
    EXPECT_FALSE(eye->shownCreature);
    EXPECT_FLOAT_EQ(eye->healthFill->fillAmount(), 0.f);
    EXPECT_TRUE(eye->panel->activeSelf()); // shown on until its time is up
}

TEST_F(CreatureAddOnsTest, TheLookRayNeedsTheTagTheSystemAndTheRange) {
    struct Case {
        const char* what;
        const char* tag;
        float distance;
        bool shown;
    };
    // The first two cases lie 0.1 on either side of a 40 unit range, measured to the capsule
    // surface. The third is well in range, so only its tag can keep the panel hidden.
    const std::vector<Case> cases{{"tagged in range", "Creature", 39.9f, true},
                                  {"beyond the range", "Creature", 40.1f, false},
                                  {"other tag", "Untagged", 10.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* creature = Creature();
        creature->gameObject()->setTag(c.tag);
        LookedAtCreaturePanel* eye = Eye(c.distance);
        Step(2);
        // The panel object exists even when nothing was hit; it is merely inactive, so it can be
        // read in all three cases.
        EXPECT_EQ(eye->panel->activeSelf(), c.shown);
        EXPECT_EQ(eye->shownCreature.get() == creature, c.shown);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(CreatureAddOnsTest, TheInfoPanelShowsTheCreatureItIsGivenAndAMissingPanelIsLogged) {
    CreatureAiSystem* creature = Creature();
    auto* info = engine::GameObject::Create("Info")->AddComponent<CreatureInfoPanel>();
    Step();
    EXPECT_FALSE(info->panel->activeSelf());
    // This panel follows the field it is given: no ray and no tag are involved, and the next frame
    // shows the creature.
    info->shownCreature = creature;
    Step();
    EXPECT_TRUE(info->panel->activeSelf());
    EXPECT_EQ(info->nameText->text(), "Stag");

    // Unregistering affects only panels made afterwards; the first one already has its copy. The
    // second is given a creature as well, so its frames must cope with having one to show but no
    // panel.
    engine::Resources::Unregister(T::TargetPanelResource);
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<CreatureInfoPanel>();
    bare->shownCreature = creature;
    Step(2);
    EXPECT_FALSE(bare->panel);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, CreatureInfoPanel::MissingPanelLog));
}

} // namespace
