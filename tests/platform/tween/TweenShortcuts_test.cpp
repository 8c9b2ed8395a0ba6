// Transform shortcuts: moves by axis, rotations, scales, shakes ending where they began, and kills
// by the component the shortcut was called on.
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TweenShortcuts.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Exercises the transform shortcuts by stepping time and reading the transform back. The simple
// tests run on one object made afresh for each test. PoseLanes then plays every pose shortcut
// beside an equivalent getter/setter tween on a twin transform and compares poses and callback
// counts after each frame, once for each listed setting. The closing tests cover what ties a tween
// to its transform: retargeting, playing inside a sequence, a null transform and a generic fade.
class ShortcutTest : public lh::test::EngineTest {
protected:
    void StepQ(int frames = 1) { Step(frames, 0.25f); }
    void SetUp() override {
        EngineTest::SetUp();
        tr = GameObject::Create("Mover")->transform();
    }
    // Belongs to its game object, not to the fixture. Tests that destroy the object must not use
    // this pointer afterwards.
    Transform* tr = nullptr;
};

TEST_F(ShortcutTest, MovesReachTheirEndAndAxisMovesLeaveTheOtherAxes) {
    tr->setPosition(Vector3(1, 2, 3));
    DOMoveX(tr, 5.f, 0.5f).SetEase(Ease::Linear);
    StepQ();
    // Half of the way from 1 to 5.
    EXPECT_FLOAT_EQ(tr->position().x, 3.f);
    // The shortcut has to write x alone and keep the y it finds at each update; writing back a
    // full position remembered from its start would undo this 7.
    tr->setPosition(Vector3(tr->position().x, 7.f, 3.f)); // someone else moves y meanwhile
    StepQ();
    EXPECT_EQ(tr->position(), Vector3(5, 7, 3));
    // Both tweens drive y for the first half second. The full move then ends and the axis tween
    // runs on alone, which is why y finishes at -1. The object has no parent, so local and world
    // positions agree.
    DOMove(tr, Vector3(0, 0, 0), 0.5f);
    DOLocalMoveY(tr, -1.f, 1.f);
    StepQ(4);
    EXPECT_EQ(tr->localPosition(), Vector3(0, -1, 0));
}

TEST_F(ShortcutTest, RotationsTakeTheShortWayAndEndExactly) {
    tr->setRotation(Quaternion::Euler(0, 350, 0));
    // From 350 to 10 the short way is +20 degrees, which puts the halfway point at 360, that is 0.
    DORotate(tr, Vector3(0, 10, 0), 1.f).SetEase(Ease::Linear);
    StepQ(2);
    EXPECT_NEAR(tr->eulerAngles().y, 0.f, 1e-3f) << "through 0, not back through 180";
    StepQ(2);
    EXPECT_TRUE(tr->rotation() == Quaternion::Euler(0, 10, 0));
    DORotateQuaternion(tr, Quaternion::Euler(0, 0, -7), 0.5f);
    StepQ(2);
    EXPECT_TRUE(tr->rotation() == Quaternion::Euler(0, 0, -7));
}

TEST_F(ShortcutTest, ScaleUniformAndVector) {
    DOScale(tr, 2.f, 0.5f);
    StepQ(2);
    EXPECT_EQ(tr->localScale(), Vector3(2, 2, 2));
    DOScale(tr, Vector3(1, 3, 1), 0.25f);
    StepQ();
    EXPECT_EQ(tr->localScale(), Vector3(1, 3, 1));
}

TEST_F(ShortcutTest, ShakeScaleMovesAndEndsAtTheOriginal) {
    tr->setLocalScale(Vector3(2, 2, 2));
    int done = 0;
    DOShakeScale(tr, 1.5f, 0.5f, 10, 90.f).OnComplete([&] { ++done; });
    // Gathered over several frames, since a shake may pass through the original scale in any
    // single one.
    bool moved = false;
    for (int k = 0; k < 5; ++k) {
        Step(1, 0.1f);
        moved = moved || !(tr->localScale() == Vector3(2, 2, 2));
        // Each axis may be off by up to the strength 0.5, so the distance is at most 0.5 times the
        // square root of 3, about 0.866, plus a little for rounding.
        EXPECT_LE(Vector3::Distance(tr->localScale(), Vector3(2, 2, 2)), 0.5f * 1.7321f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    // With the 5 steps above this makes 1.6 s, just past the duration of 1.5 s.
    Step(11, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tr->localScale(), Vector3(2, 2, 2));
}

TEST_F(ShortcutTest, ShortcutsTargetTheTransformAndDieWithItsObject) {
    GameObject* go = tr->gameObject();
    DOMoveX(tr, 5.f, 1.f);
    DOScale(tr, 2.f, 1.f);
    EXPECT_EQ(DOTween::Kill(go), 0) << "the game object is not the target";
    // The refused kill above left both tweens running, so the count here is 2.
    EXPECT_EQ(DOKill(tr), 2);
    int killed = 0, completed = 0;
    DORotate(tr, Vector3(0, 90, 0), 1.f).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
    DOMoveY(tr, 3.f, 1.f).OnKill([&] { ++killed; });
    StepQ();
    Object::DestroyImmediate(go);
    StepQ(4);
    // Destruction reports the kill of each tween but no completion, although the steps add up to
    // more than the full second.
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(completed, 0);
}

// The pose shortcuts run on lanes of their own; a getter/setter tween of the same value on a twin
// transform takes the general lane. Both must agree frame by frame on every setting.
enum class Pose { Move, LocalMove, Scale, Rotate, LocalRotate };

// The defaults describe a plain tween, so a case lists only what differs. The list is positional:
// a new field belongs at the end, or the existing cases shift. An ease of Unset means SetEase is
// not called at all.
struct LaneCase {
    const char* name;
    Ease ease = Ease::Unset;
    float delay = 0.f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool onUpdate = false;
};

// GoogleTest finds this by argument lookup and prints the case's name on failure; otherwise it
// would dump the struct's bytes.
void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class PoseLanes : public lh::test::EngineTest, public ::testing::WithParamInterface<LaneCase> {
protected:
    // Under a moved, turned and scaled parent, so world and local poses differ.
    Transform* Child(const char* name) {
        Transform* parent = GameObject::Create(std::string(name) + " parent")->transform();
        parent->setPosition(Vector3(1, -2, 3));
        parent->setRotation(Quaternion::Euler(0, 30, 0));
        parent->setLocalScale(Vector3(2, 2, 2));
        Transform* t = GameObject::Create(name, parent)->transform();
        t->setLocalPosition(Vector3(0.5f, 0, 0));
        t->setLocalScale(Vector3(1, 0.5f, 1));
        return t;
    }

    struct Counts {
        int updates = 0, steps = 0, completes = 0, kills = 0;
        // The defaulted comparison covers all four counters, so a callback fired in a different
        // frame by one lane shows up as a mismatch.
        bool operator==(const Counts&) const = default;
    };

    // The callbacks keep a reference to n, so the counters must outlive the tween.
    static Tween Configure(Tween t, const LaneCase& c, Counts& n) {
        if (c.ease != Ease::Unset) t.SetEase(c.ease);
        t.SetDelay(c.delay).SetLoops(c.loops, c.loopType).SetUpdate(c.unscaled);
        // Installed only on request, so the other cases also cover tweens without an update
        // callback.
        if (c.onUpdate) t.OnUpdate([&n] { ++n.updates; });
        return t.OnStepComplete([&n] { ++n.steps; }).OnComplete([&n] { ++n.completes; }).OnKill([&n] { ++n.kills; });
    }

    // Builds the same motion from a getter, a setter and an end value, to serve as the yardstick.
    // Its one-second duration must match the one in Shortcut.
    static Tween Reference(Pose pose, Transform* t, const Vector3& end) {
        switch (pose) {
        case Pose::Move:
            return Tween::To([t] { return t->position(); }, [t](Vector3 v) { t->setPosition(v); }, end, 1.f);
        case Pose::LocalMove:
            return Tween::To([t] { return t->localPosition(); }, [t](Vector3 v) { t->setLocalPosition(v); }, end, 1.f);
        case Pose::Scale:
            return Tween::To([t] { return t->localScale(); }, [t](Vector3 v) { t->setLocalScale(v); }, end, 1.f);
        default: {
            // Angles the shortest way round, from where the twin stands when the tween is made.
            const bool local = pose == Pose::LocalRotate;
            const Vector3 from = local ? t->localEulerAngles() : t->eulerAngles();
            Vector3 delta;
            // For the local rotation y goes from 0 to 200, which becomes -160, the shorter way; in
            // world space the parent's 30 degrees make it +170.
            for (int k = 0; k < 3; ++k) delta[k] = Mathf::DeltaAngle(from[k], end[k]);
            // The tween runs an offset from zero to delta and adds it to the captured angles.
            // Reading the angles back from the rotation each frame could return another Euler
            // triple for the same pose.
            return Tween::To([] { return Vector3::zero(); },
                             [t, from, local](Vector3 d) {
                                 Quaternion q = Quaternion::Euler(from + d);
                                 if (local) t->setLocalRotation(q);
                                 else t->setRotation(q);
                             },
                             delta, 1.f);
        }
        }
    }

    static Tween Shortcut(Pose pose, Transform* t, const Vector3& end) {
        switch (pose) {
        case Pose::Move: return DOMove(t, end, 1.f);
        case Pose::LocalMove: return DOLocalMove(t, end, 1.f);
        case Pose::Scale: return DOScale(t, end, 1.f);
        case Pose::Rotate: return DORotate(t, end, 1.f);
        default: return DOLocalRotate(t, end, 1.f);
        }
    }
};

TEST_P(PoseLanes, AgreeWithTheGeneralLane) {
    const LaneCase& c = GetParam();
    // At time scale 0 only a tween on unscaled time can move, so the unscaled case would never
    // finish if it read the scaled clock.
    Time::setTimeScale(c.unscaled ? 0.f : 1.f);
    for (Pose pose : {Pose::Move, Pose::LocalMove, Pose::Scale, Pose::Rotate, Pose::LocalRotate}) {
        SCOPED_TRACE(static_cast<int>(pose));
        // Fresh twins under equal parents for each pose, so both start from the same place and
        // nothing carries over from the pose before.
        Transform* fast = Child("fast");
        Transform* twin = Child("twin");
        // Relies on the order of the enum, with both rotations after the moves and the scale. The
        // 200 is past a half turn, so the choice of direction matters.
        const Vector3 end = pose >= Pose::Rotate ? Vector3(10, 200, -30) : Vector3(3, -1, 2);
        // These counters are referenced by callbacks and end with this pass of the loop, so both
        // tweens have to be over by then.
        Counts nFast, nTwin;
        Tween a = Configure(Shortcut(pose, fast, end), c, nFast);
        Configure(Reference(pose, twin, end), c, nTwin);
        // 40 steps of 0.1 s make 4 s. The longest case is the yoyo with three loops of one second,
        // which leaves room for it to finish.
        for (int frame = 0; frame < 40; ++frame) {
            Step(1, 0.1f);
            SCOPED_TRACE(frame);
            EXPECT_LT(Vector3::Distance(fast->localPosition(), twin->localPosition()), 1e-4f);
            EXPECT_LT(Vector3::Distance(fast->localScale(), twin->localScale()), 1e-4f);
            EXPECT_LT(Quaternion::Angle(fast->localRotation(), twin->localRotation()), 0.05f);
            // An assert, so the test stops at the first frame where the counts part instead of
            // repeating the failure for each later frame.
            ASSERT_EQ(nFast, nTwin);
        }
        EXPECT_FALSE(a.IsActive());
        // Completion is reported once for the whole tween, also when it loops.
        EXPECT_EQ(nFast.completes, 1);
        // Looped cases are left out because they need not stop at the end value: two incremental
        // loops go beyond it. Rotations are left out because their end is given in angles, not as
        // a vector to compare.
        if (c.loops == 1 && pose <= Pose::Scale) {
            // Move is checked in world space, unlike the frame comparison above, because its end
            // value is a world position.
            const Vector3 reached = pose == Pose::Move        ? fast->position()
                                    : pose == Pose::LocalMove ? fast->localPosition()
                                                              : fast->localScale();
            EXPECT_LT(Vector3::Distance(reached, end), 1e-5f) << "lands on the end";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PoseLanes,
    ::testing::Values(LaneCase{"Default"}, LaneCase{"OvershootingEaseAfterADelay", Ease::InOutBack, 0.35f},
                      LaneCase{"Yoyo", Ease::Linear, 0.f, 3, LoopType::Yoyo},
                      LaneCase{"Incremental", Ease::InSine, 0.f, 2, LoopType::Incremental},
                      LaneCase{"UnscaledWhileTimeStands", Ease::Unset, 0.2f, 1, LoopType::Restart, true},
                      LaneCase{"WithAnUpdateCallback", Ease::OutBounce, 0.f, 1, LoopType::Restart, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A pose tween keeps its own transform in sight even when given another target: the transform's
// destruction still ends it, and it never writes to a transform that is gone.
TEST_F(ShortcutTest, ARetargetedPoseTweenStillDiesWithItsTransform) {
    GameObject* owner = GameObject::Create("Owner");
    int killed = 0;
    Tween t = DOMove(tr, Vector3(5, 5, 5), 1.f).SetTarget(owner).OnKill([&] { ++killed; });
    DOScale(tr, 3.f, 1.f).SetTarget(owner).OnKill([&] { ++killed; });
    StepQ();
    EXPECT_EQ(t.target(), owner);
    // The owner, which is now the target, stays alive, so only the link to the transform can end
    // these tweens.
    Object::DestroyImmediate(tr->gameObject());
    StepQ(2);
    EXPECT_EQ(killed, 2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(DOTween::IsTweening(owner));
}

// Inside a sequence the pose tweens are placed by the sequence's timeline, start where the transform
// stands when their turn comes, and the transform's destruction ends the whole sequence.
TEST_F(ShortcutTest, PoseTweensPlayInASequenceAndTheirTransformEndsIt) {
    int completed = 0, killed = 0;
    DOTween::Sequence()
        .Append(DOMove(tr, Vector3(2, 0, 0), 0.5f).SetEase(Ease::Linear))
        .Join(DOScale(tr, 3.f, 0.5f).SetEase(Ease::Linear))
        .Append(DORotate(tr, Vector3(0, 0, 90), 0.5f))
        .OnComplete([&] { ++completed; });
    // Halfway through the first pair: x is 1 of 2, and the scale has gone from 1 to 2 on its way
    // to 3.
    StepQ();
    EXPECT_LT(Vector3::Distance(tr->position(), Vector3(1, 0, 0)), 1e-5f);
    EXPECT_LT(Vector3::Distance(tr->localScale(), Vector3(2, 2, 2)), 1e-5f);
    StepQ(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tr->position(), Vector3(2, 0, 0));
    EXPECT_EQ(tr->localScale(), Vector3(3, 3, 3));
    EXPECT_LT(Quaternion::Angle(tr->rotation(), Quaternion::Euler(0, 0, 90)), 1e-3f);

    Transform* other = GameObject::Create("Other")->transform();
    DOTween::Sequence().Append(DOMove(other, Vector3(5, 5, 5), 1.f)).OnKill([&] { ++killed; });
    StepQ();
    Object::DestroyImmediate(other->gameObject());
    StepQ();
    EXPECT_EQ(killed, 1);
    // Counts the completed first sequence too: neither it nor its parts may linger.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(ShortcutTest, AMissingTransformMakesNoTween) {
    // The shortcut still returns a handle, only an inactive one, and reports the null in the log.
    Tween t = DOMove(nullptr, Vector3(1, 1, 1), 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("missing transform"));
}

TEST_F(ShortcutTest, GenericFadeTiesToItsTarget) {
    struct Faded : Object {
        float alpha = 1.f;
    } graphic;
    DOFade(
        &graphic, [&] { return graphic.alpha; }, [&](float a) { graphic.alpha = a; }, 0.f, 0.f);
    // A duration of zero still needs one update to apply the value. It also finishes this fade, so
    // the kill below counts the second one alone.
    StepQ();
    EXPECT_EQ(graphic.alpha, 0.f);
    DOFade(
        &graphic, [&] { return graphic.alpha; }, [&](float a) { graphic.alpha = a; }, 1.f, 1.f);
    // The kill is also needed as cleanup: the second fade holds references to a local object and
    // has not run yet.
    EXPECT_EQ(DOTween::Kill(&graphic), 1);
}

} // namespace
