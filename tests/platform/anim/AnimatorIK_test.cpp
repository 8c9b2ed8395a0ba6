// The animator's IK pass: receivers called per IK layer inside the step, the look-at set there
// (last call wins, each pass starting from none) and refused outside it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/IAnimatorIKReceiver.h"
#include "platform/object/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EngineTest;

namespace {

// Checks which layers an animator calls its IK receivers for and which look-at it applies
// afterwards. Looker records each call and sets a look-at twice, so the second must replace the
// first. The fixture puts it beside an animator whose controller has three layers, with the IK
// pass switched on layers 0 and 2 as asked. A step runs the passes, and the setters take effect
// only within them.
class Looker : public MonoBehaviour, public IAnimatorIKReceiver {
public:
    std::vector<int> layers;
    bool look = true;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        // The layer is recorded first, so a call that sets no look-at still counts.
        if (!look) return;
        auto* animator = GetComponent<Animator>();
        animator->SetLookAtWeight(0.2f);
        animator->SetLookAtPosition({1.f, 2.f, 3.f});
        animator->SetLookAtWeight(0.7f, 0.3f, 0.6f);
        // Adding the layer to z shows which pass came last: 8 means layer 2.
        animator->SetLookAtPosition({4.f, 5.f, 6.f + static_cast<float>(layer)});
    }
};

class AnimatorIK : public EngineTest {
protected:
    // The second flag goes to layer 2, not to the layer named Upper. Layer 1 keeps its default
    // flag and must be absent from the recorded layers.
    Animator* Make(bool baseIK, bool upperIK) {
        auto c = std::make_shared<AnimatorController>("Head");
        c->AddState("Idle", 1.f, true);
        c->AddLayer("Upper");
        c->AddLayer("Face");
        c->AddState("Still", 1.f, true, 2);
        c->layers[0].iKPass = baseIK;
        c->layers[2].iKPass = upperIK;
        auto* go = GameObject::Create("Head");
        auto* animator = go->AddComponent<Animator>();
        animator->setRuntimeAnimatorController(c);
        looker = go->AddComponent<Looker>();
        return animator;
    }
    Looker* looker = nullptr;
};

TEST_F(AnimatorIK, ReceiversRunForEachIKLayerAndTheLastCallWins) {
    Animator* animator = Make(true, true);
    Step();
    EXPECT_EQ(looker->layers, (std::vector<int>{0, 2}));
    const Animator::LookAt& applied = animator->appliedLookAt();
    EXPECT_FLOAT_EQ(applied.weight, 0.7f);
    EXPECT_FLOAT_EQ(applied.bodyWeight, 0.3f);
    EXPECT_FLOAT_EQ(applied.headWeight, 0.6f);
    // The three-argument call leaves eyes and clamp at their defaults, 0 and 0.5.
    EXPECT_FLOAT_EQ(applied.eyesWeight, 0.f);
    EXPECT_FLOAT_EQ(applied.clampWeight, 0.5f);
    EXPECT_EQ(applied.position, Vector3(4.f, 5.f, 8.f));
    EXPECT_EQ(animator->ikPassCount(), 2);

    // A pass in which nobody looks applies no look-at; a disabled receiver is not called.
    looker->look = false;
    Step();
    EXPECT_FLOAT_EQ(animator->appliedLookAt().weight, 0.f);
    looker->setEnabled(false);
    Step();
    // Two steps with two IK layers make four calls; the third step, with the receiver disabled,
    // adds none.
    EXPECT_EQ(looker->layers.size(), 4u);

    // A receiver added later joins the next pass.
    auto* late = animator->gameObject()->AddComponent<Looker>();
    Step();
    EXPECT_EQ(late->layers, (std::vector<int>{0, 2}));
    // The first looker is still disabled, so this look-at can only come from the late one.
    EXPECT_EQ(animator->appliedLookAt().position, Vector3(4.f, 5.f, 8.f));
}

TEST_F(AnimatorIK, WithoutAnIKLayerNothingIsCalledAndOutsideThePassCallsAreRefused) {
    Animator* animator = Make(false, false);
    Step(3);
    EXPECT_TRUE(looker->layers.empty());
    animator->SetLookAtWeight(1.f);
    animator->SetLookAtPosition({9.f, 9.f, 9.f});
    // One warning for each refused setter, and the applied look-at keeps its zero weight and
    // position.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_FLOAT_EQ(animator->appliedLookAt().weight, 0.f);
    EXPECT_EQ(animator->appliedLookAt().position, Vector3::zero());
}

} // namespace
