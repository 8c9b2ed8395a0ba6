// Transform shortcuts: moves by axis, rotations, scales, shakes ending where they began, and kills
// by the component the shortcut was called on.
#include <gtest/gtest.h>

#include "platform/tween/DOTween.h"
#include "platform/tween/TweenShortcuts.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class ShortcutTest : public lh::test::EngineTest {
protected:
    void StepQ(int frames = 1) { Step(frames, 0.25f); }
    void SetUp() override {
        EngineTest::SetUp();
        tr = GameObject::Create("Mover")->transform();
    }
    Transform* tr = nullptr;
};

TEST_F(ShortcutTest, MovesReachTheirEndAndAxisMovesLeaveTheOtherAxes) {
    tr->setPosition(Vector3(1, 2, 3));
    DOMoveX(tr, 5.f, 0.5f).SetEase(Ease::Linear);
    StepQ();
    EXPECT_FLOAT_EQ(tr->position().x, 3.f);
    tr->setPosition(Vector3(tr->position().x, 7.f, 3.f)); // someone else moves y meanwhile
    StepQ();
    EXPECT_EQ(tr->position(), Vector3(5, 7, 3));
    DOMove(tr, Vector3(0, 0, 0), 0.5f);
    DOLocalMoveY(tr, -1.f, 1.f);
    StepQ(4);
    EXPECT_EQ(tr->localPosition(), Vector3(0, -1, 0));
}

TEST_F(ShortcutTest, RotationsTakeTheShortWayAndEndExactly) {
    tr->setRotation(Quaternion::Euler(0, 350, 0));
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
    bool moved = false;
    for (int k = 0; k < 5; ++k) {
        Step(1, 0.1f);
        moved = moved || !(tr->localScale() == Vector3(2, 2, 2));
        EXPECT_LE(Vector3::Distance(tr->localScale(), Vector3(2, 2, 2)), 0.5f * 1.7321f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    Step(11, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tr->localScale(), Vector3(2, 2, 2));
}

TEST_F(ShortcutTest, ShortcutsTargetTheTransformAndDieWithItsObject) {
    GameObject* go = tr->gameObject();
    DOMoveX(tr, 5.f, 1.f);
    DOScale(tr, 2.f, 1.f);
    EXPECT_EQ(DOTween::Kill(go), 0) << "the game object is not the target";
    EXPECT_EQ(DOKill(tr), 2);
    int killed = 0, completed = 0;
    DORotate(tr, Vector3(0, 90, 0), 1.f).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
    DOMoveY(tr, 3.f, 1.f).OnKill([&] { ++killed; });
    StepQ();
    Object::DestroyImmediate(go);
    StepQ(4);
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(completed, 0);
}

TEST_F(ShortcutTest, AMissingTransformMakesNoTween) {
    Tween t = DOMove(nullptr, Vector3(1, 1, 1), 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains("missing transform"));
}

TEST_F(ShortcutTest, GenericFadeTiesToItsTarget) {
    struct Faded : Object {
        float alpha = 1.f;
    } graphic;
    DOFade(&graphic, [&] { return graphic.alpha; }, [&](float a) { graphic.alpha = a; }, 0.f, 0.f);
    StepQ();
    EXPECT_EQ(graphic.alpha, 0.f);
    DOFade(&graphic, [&] { return graphic.alpha; }, [&](float a) { graphic.alpha = a; }, 1.f, 1.f);
    EXPECT_EQ(DOTween::Kill(&graphic), 1);
}

} // namespace
