// The commands the player sends creatures along a forward ray: the emote and the recruit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/demo/DemoTexts.h"
#include "creature_ai/demo/RayEmoteCommand.h"
#include "creature_ai/demo/RayRecruitCommand.h"
#include "platform/input/InputDevice.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using engine::Vector3;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// Points an eye at a creature, taps F and reads what changed on the creature: its emote parameter
// for one command, its behaviour, leader and name label for the other. Creature and Eye place the
// two on one line, with the gap measured to the capsule's front, so a test controls the ray's
// length exactly. Each case ends by rebuilding the scene, because a command leaves lasting
// changes.
class TestCommandsTest : public CreatureWorld {
protected:
    CreatureAiSystem* Creature(BehaviourKind kind, Confidence confidence = Confidence::Steady) {
        CreatureAiSystem* s = Spawn([&](CreatureAiSystem& c) {
            c.wanderType = WanderType::Stationary;
            c.behaviourKind = c.startBehaviour = kind;
            c.confidence = c.startConfidence = confidence;
            c.creatureName = "Hare";
            // One emote with index 1 is enough to tell an emote that was sent from the parameter's
            // resting value of 0.
            c.emoteRows.push_back({1, {}});
            // The name text has to be shown for the recruit test, which reads its wording and
            // colour.
            c.showHealthBar = c.showNameText = 1;
        });
        s->gameObject()->setTag(std::string(T::CreatureTag));
        return s;
    }
    // An eye half a unit up, `gap` short of the capsule's front, facing it.
    template <class C> C* Eye(float gap) {
        auto* go = engine::GameObject::Create("Eye");
        go->transform()->setPosition({30.f, 0.5f, 29.5f - gap});
        return go->AddComponent<C>();
    }
    void PressF() {
        engine::InputDevice::TapKey(engine::KeyCode::F);
        Step(2);
    }
};

TEST_F(TestCommandsTest, TheEmoteRayReachesSixUnitsAndColoursTheCrosshair) {
    // A gap of exactly 6 still counts as in reach.
    for (float gap : {6.f, 6.5f}) {
        SCOPED_TRACE(gap);
        auto* crosshair =
            engine::GameObject::Create(std::string(T::CrosshairObjectName))->AddComponent<engine::Image>();
        CreatureAiSystem* hare = Creature(BehaviourKind::Passive);
        Eye<RayEmoteCommand>(gap);
        Step(2);
        // The colour is checked before F is tapped: aiming alone turns the crosshair green, and
        // out of reach it stays white.
        EXPECT_EQ(crosshair->color, gap <= 6.f ? engine::Color(0.f, 1.f, 0.f, 1.f) : engine::Color(1.f, 1.f, 1.f, 1.f));
        PressF();
        EXPECT_EQ(hare->animator->GetInteger(T::EmoteIndexParam), gap <= 6.f ? 1 : 0);
        engine::Runtime::Reset();
        SetUp();
    }
}

TEST_F(TestCommandsTest, RecruitingLeavesFightersAndCompanionsAloneAndConvertsOnlyTheBraveCautious) {
    struct Case {
        const char* what;
        BehaviourKind kind;
        Confidence confidence;
        bool relabelled;
        BehaviourKind kindAfter;
    };
    // Relabelling and conversion are separate outcomes: passive and timid cautious creatures get
    // the new name but keep their kind.
    const std::vector<Case> cases{
        {"aggressive", BehaviourKind::Aggressive, Confidence::Steady, false, BehaviourKind::Aggressive},
        {"companion", BehaviourKind::Companion, Confidence::Steady, false, BehaviourKind::Companion},
        {"passive", BehaviourKind::Passive, Confidence::Steady, true, BehaviourKind::Passive},
        {"steady cautious", BehaviourKind::Cautious, Confidence::Steady, true, BehaviourKind::Companion},
        {"timid cautious", BehaviourKind::Cautious, Confidence::Timid, true, BehaviourKind::Cautious},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* hare = Creature(c.kind, c.confidence);
        auto* recruit = Eye<RayRecruitCommand>(10.f);
        Step(2);
        // Taken before the key so that untouched creatures can be compared with their own earlier
        // text. The label may not exist yet, which gives an empty name.
        const std::string name = hare->healthBarNameText ? hare->healthBarNameText->text() : "";
        PressF();
        EXPECT_EQ(hare->behaviourKind, c.kindAfter);
        // A creature that was a companion already is left out, as only a newly converted one must
        // follow the eye.
        if (c.kindAfter == BehaviourKind::Companion && c.kind != BehaviourKind::Companion) {
            EXPECT_EQ(hare->followTarget.get(), recruit->transform());
        }
        ASSERT_TRUE(hare->healthBarNameText);
        EXPECT_EQ(hare->healthBarNameText->text(),
                  c.relabelled ? std::string(DemoTexts::CompanionNamePrefix) + "Hare" : name);
        EXPECT_EQ(hare->healthBarNameText->color == engine::Color(0.1f, 0.25f, 1.f, 1.f), c.relabelled);
        engine::Runtime::Reset();
        SetUp();
    }
}

} // namespace
