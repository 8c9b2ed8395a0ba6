// The visibility culling relays: the AI off while no camera sees the creature's renderer and on
// again when one does; the delayed relay waits, keeps a creature with a target, and can be
// cancelled; nothing enables before arming, and nothing revives a dead creature.
#include <gtest/gtest.h>

#include <vector>

#include "creature_ai/demo/CullingRelay.h"
#include "creature_ai/demo/DelayedCullingRelay.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;

class CullingRelaysTest : public CreatureWorld {
protected:
    CreatureAiSystem* Creature(int32_t delay) {
        return Spawn([=](CreatureAiSystem& s) {
            s.visibilityCulling = 1;
            s.cullingDelay = delay;
            s.cullingDelaySeconds = 5;
        });
    }
    static engine::GameObject* Body(CreatureAiSystem* s) { return s->mainRenderer->gameObject(); }
    static void LookAway(bool away) {
        engine::GameObject::Find("Eye")->transform()->setRotation(
            engine::Quaternion::Euler(away ? -90.f : 90.f, 0.f, 0.f));
    }
};

TEST_F(CullingRelaysTest, TheImmediateRelaySwitchesTheAiWithTheCamerasView) {
    CreatureAiSystem* s = Creature(0);
    auto* relay = Body(s)->GetComponent<CullingRelay>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->relaySystem.get(), s);
    Step(); // off at the start, on again in the same frame's render: it is seen
    EXPECT_EQ(s->aiEnabledState, 1);
    Step(70);
    EXPECT_TRUE(relay->armed);
    LookAway(true);
    Step();
    EXPECT_EQ(s->aiEnabledState, 0);
    EXPECT_FALSE(s->mainCollider->enabled());
    LookAway(false);
    Step();
    EXPECT_EQ(s->aiEnabledState, 1);
    EXPECT_TRUE(s->mainCollider->enabled());

    // Dead, it stays off when seen.
    LookAway(true);
    Step();
    s->health = 0;
    LookAway(false);
    Step(3);
    EXPECT_EQ(s->aiEnabledState, 0);
}

TEST_F(CullingRelaysTest, TheDelayedRelayWaitsItsSecondsAndCanBeCancelledOnceArmed) {
    engine::GameObject::Find("Eye")->SetActive(false); // the test sends the notifications itself
    struct Case {
        const char* what;
        bool cancelAt3;
        bool targetAt4;
        bool armed;
        int stateAt6;
    };
    for (const Case& c : std::vector<Case>{{"unseen 5 s: off", false, false, true, 0},
                                           {"seen again after 3 s: stays on", true, false, true, 1},
                                           {"a target by then: stays on", false, true, true, 1},
                                           {"a cancel before arming does nothing", true, false, false, 0}}) {
        SCOPED_TRACE(c.what);
        CreatureAiSystem* s = Creature(1);
        auto* relay = Body(s)->GetComponent<DelayedCullingRelay>();
        ASSERT_NE(relay, nullptr);
        Step();
        EXPECT_EQ(s->aiEnabledState, 0) << "off from the start";
        EXPECT_FLOAT_EQ(relay->disableDelay, 5.f);
        relay->CancelAndEnable();
        EXPECT_EQ(s->aiEnabledState, 0) << "not armed yet";
        relay->EnableIfInactive();
        EXPECT_EQ(s->aiEnabledState, 1);
        if (c.armed) Step(61);
        else relay->CancelInvoke();
        EXPECT_EQ(relay->armed, c.armed);

        relay->OnBecameInvisible();
        Step(180);
        if (c.cancelAt3) relay->OnBecameVisible();
        Step(60);
        engine::Transform* target = nullptr;
        if (c.targetAt4) {
            target = engine::GameObject::Create("Target")->transform();
            s->currentTarget = target;
        }
        Step(122);
        EXPECT_EQ(s->aiEnabledState, c.stateAt6);
        engine::Object::Destroy(s->gameObject());
        if (target) engine::Object::Destroy(target->gameObject());
        Step();
    }
}

TEST_F(CullingRelaysTest, EnablingAnInactiveAiLeavesARunningOneAloneAndNeverRevivesTheDead) {
    engine::GameObject::Find("Eye")->SetActive(false);
    CreatureAiSystem* s = Creature(0);
    auto* relay = Body(s)->GetComponent<CullingRelay>();
    Step();
    s->EnableComponents();
    s->mainCollider->setEnabled(false); // a state the relay must not touch while the AI runs
    relay->EnableIfInactive();
    EXPECT_FALSE(s->mainCollider->enabled());
    s->mainCollider->setEnabled(true);
    relay->DisableAi();
    s->health = 0;
    relay->EnableIfInactive();
    Step(70);
    relay->EnableIfArmed();
    EXPECT_EQ(s->aiEnabledState, 0);
}

} // namespace
