// The head look-at: the delay and weight steps of the frame update, and what the IK pass applies:
// the weights in and out of combat, the drop with distance and the last look point of the pass.
#include <gtest/gtest.h>

#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "platform/physics/BoxCollider.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

class CreatureLookAtTest : public CreatureWorld {
protected:
    void SetUp() override {
        CreatureWorld::SetUp();
        controller->layers[0].iKPass = true;
    }
    CreatureAiSystem* Looker() {
        return Spawn([](CreatureAiSystem& s) {
            s.lookAtEnabled = 1;
            s.scanEnabled = false;
        });
    }
    static engine::Transform* Thing(engine::Vector3 at) {
        auto* go = engine::GameObject::Create("Thing");
        go->setTag(std::string(T::PlayerTag));
        go->transform()->setPosition(at);
        return go->transform();
    }
    static const engine::Animator::LookAt& Applied(CreatureAiSystem* s) { return s->animator->appliedLookAt(); }
};

TEST_F(CreatureLookAtTest, TheHeadWaitsThenStepsTheWeightByRangeAndAngle) {
    CreatureAiSystem* s = Looker();
    Step();
    s->detection->setEnabled(false); // the test makes each look-at step itself, 0.02 s apart
    Step(1, 0.02f);
    s->lookAtAngleLimit = 75;
    s->currentTarget = Thing({30.f, 0.f, 35.f});
    s->detection->RecordTarget(s->currentTarget.get(), false);
    for (int i = 0; i < 39; ++i) s->detection->UpdateLookAt();
    EXPECT_FLOAT_EQ(s->lookWeight, 0.f); // 0.78 s: still waiting
    s->detection->UpdateLookAt();
    s->detection->UpdateLookAt();
    EXPECT_GT(s->lookWeight, 0.f); // past 0.8 s at speed 1.25

    struct Case {
        const char* what;
        engine::Vector3 at;
        bool blending;
        float expected; // from 0.6, one step of 0.02 s x 1.25 = 2.5 % of the way
    };
    const std::vector<Case> cases{
        {"in range and angle", {30.f, 0.f, 35.f}, false, 0.61f},
        {"beyond the look range", {30.f, 0.f, 46.f}, false, 0.585f},
        {"one degree past the angle limit", {30.f + 5.f * 0.9945219f, 0.f, 30.f + 5.f * 0.1045285f}, false, 0.585f},
        {"out of range while blending", {30.f, 0.f, 46.f}, true, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->currentTarget->setPosition(c.at);
        s->detection->lookBlending = c.blending;
        s->lookWeight = 0.6f;
        s->detection->UpdateLookAt();
        EXPECT_NEAR(s->lookWeight, c.expected, 1e-5f);
    }
}

TEST_F(CreatureLookAtTest, TheIKPassWeighsHeadAndBodyByCombat) {
    struct Case {
        int32_t combat;
        float weight, body, head;
    };
    for (const Case& c : std::vector<Case>{{0, 0.85f, 0.08f, 1.f}, {1, 1.f, 0.35f, 0.5f}}) {
        SCOPED_TRACE(c.combat);
        CreatureAiSystem* s = Looker();
        s->lookAtSpeed = 0.f; // holds the weight where the test puts it
        s->lookWeight = 1.f;
        s->combatState = c.combat;
        Step();
        EXPECT_FLOAT_EQ(Applied(s).weight, c.weight);
        EXPECT_FLOAT_EQ(Applied(s).bodyWeight, c.body);
        EXPECT_FLOAT_EQ(Applied(s).headWeight, c.head);
        s->gameObject()->SetActive(false);
    }
}

TEST_F(CreatureLookAtTest, TheLookPointDropsWithDistanceUpToTheLookRange) {
    struct Case {
        float distance;
        float drop; // of 2.0 at full range 15
    };
    for (const Case& c : std::vector<Case>{{0.f, 0.f}, {7.5f, 1.f}, {15.f, 2.f}, {30.f, 2.f}}) {
        SCOPED_TRACE(c.distance);
        CreatureAiSystem* s = Looker();
        s->lookAtSpeed = 0.f;
        s->detection->lookDropAtRange = 2.f;
        s->combatState = 1;
        s->targetType = TargetType::Player;
        s->currentTarget = Thing(s->transform()->position() + engine::Vector3(0.f, 0.f, c.distance));
        s->detection->previousLookTarget = Thing({0.f, 0.f, 0.f});
        s->detection->lookBlend = 2.f; // the blend is over: the new point itself
        Step();
        const engine::Vector3 p = Applied(s).position;
        // Half the target's height above it, then the drop.
        EXPECT_NEAR(p.y, s->currentTarget->position().y + 0.5f - c.drop, 1e-4f);
        EXPECT_NEAR(p.z, s->currentTarget->position().z, 1e-4f);
        s->gameObject()->SetActive(false);
    }
}

TEST_F(CreatureLookAtTest, APasserByOutOfCombatOverridesTheCreatureTargetsPoint) {
    struct Case {
        int32_t combat;
        bool passerBy; // the blend toward the passer-by wins; in combat the creature target's point
    };
    for (const Case& c : std::vector<Case>{{0, true}, {1, false}}) {
        SCOPED_TRACE(c.combat);
        CreatureAiSystem* s = Looker();
        s->lookAtSpeed = 0.f;
        s->combatState = c.combat;
        s->targetType = TargetType::Creature;
        s->lookAtTarget = Thing({30.f, 0.f, 40.f});
        s->detection->previousLookTarget = Thing({20.f, 3.f, 30.f});
        s->detection->lookBlend = 0.5f;
        Step();
        const engine::Vector3 p = Applied(s).position;
        if (c.passerBy) EXPECT_EQ(p, engine::Vector3::Lerp({20.f, 3.f, 30.f}, {30.f, 0.5f, 40.f}, 0.5f));
        else EXPECT_EQ(p, engine::Vector3(20.f, 3.f, 30.f));
        s->gameObject()->SetActive(false);
    }
}

} // namespace
