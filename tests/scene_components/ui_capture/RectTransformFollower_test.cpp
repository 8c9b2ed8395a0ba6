// The rect follower (calibration, follow by mode, the uncalibrated case) and the auto rotator.
#include "tests/support/EngineTest.h"

#include <cmath>

#include "platform/math/Quaternion.h"
#include "platform/runtime/Application.h"
#include "platform/ui/RectTransform.h"
#include "scene_components/ui_capture/AutoRotator.h"
#include "scene_components/ui_capture/RectTransformFollower.h"

namespace lh::test {
namespace {

using engine::Vector3;

// Checks that an object scales and moves with a UI rect according to a stored calibration, and
// that a rotator spins an object about its own axes. The fixture pairs a 100 by 50 target with a
// model at (1, 2, 3) and scale 2. Make adds the follower while the model is inactive, and
// activating the model wakes it. The tests then change the target, let a Step or a direct Follow
// react, and read the result back from the model's transform.
class Follower : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* rectObject = engine::GameObject::CreateUI("Slot");
        target = static_cast<engine::RectTransform*>(rectObject->transform());
        target->setSizeDelta({100.f, 50.f});
        model = engine::GameObject::Create("Model");
        model->transform()->setPosition({1.f, 2.f, 3.f});
        model->transform()->setLocalScale({2.f, 2.f, 2.f});
    }
    // Fields are set before it wakes, as a scene sets them.
    RectTransformFollower* Make(FollowMode mode, bool calibrated) {
        model->SetActive(false);
        auto* f = model->AddComponent<RectTransformFollower>();
        f->target = target;
        f->followMode = mode;
        // The order is reference size, offset, base scale. These values match SetUp, so following
        // an unchanged target leaves the model as it is: scale 2 * 100 / 100 = 2, x 0 + 1 = 1.
        if (calibrated) f->calibration = {{100.f, 50.f, 0.f}, {1.f, 2.f, 3.f}, {2.f, 2.f, 2.f}};
        model->SetActive(true);
        return f;
    }
    Vector3 Scale() const { return model->transform()->localScale(); }
    Vector3 Position() const { return model->transform()->position(); }

    engine::RectTransform* target = nullptr;
    engine::GameObject* model = nullptr;
};

TEST_F(Follower, CalibrateMeasuresTheElementAndTheObject) {
    auto* f = Make(FollowMode::Manual, false);
    // The offset is the object's position minus the element's: (1, 2, 3) - (10, 0, 0) = (-9, 2,
    // 3).
    target->setPosition({10.f, 0.f, 0.f});
    f->Calibrate();
    EXPECT_EQ(f->calibration.referenceSize, Vector3(100.f, 50.f, 0.f));
    EXPECT_EQ(f->calibration.baseScale, Vector3(2.f, 2.f, 2.f));
    EXPECT_EQ(f->calibration.offset, Vector3(-9.f, 2.f, 3.f));

    f->target = nullptr;
    // Cleared first, so that a base scale still at zero shows that Calibrate wrote nothing without
    // a target.
    f->calibration = {};
    f->Calibrate();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, RectTransformFollower::NoTargetError));
    EXPECT_EQ(f->calibration.baseScale, Vector3::zero());
}

TEST_F(Follower, ScaleFollowsTheSizeRatioAndAZeroAxisKeepsTheBase) {
    auto* f = Make(FollowMode::EveryFrame, true);
    // Each axis is base * size / reference size: x gives 2 * 200 / 100 = 4 and y gives 2 * 50 / 50
    // = 2. The reference z is 0, so no ratio is taken there. The position is the element's plus
    // the offset: (5, 5, 0) + (1, 2, 3).
    target->setSizeDelta({200.f, 50.f});
    target->setPosition({5.f, 5.f, 0.f});
    Step();
    EXPECT_EQ(Scale(), Vector3(4.f, 2.f, 2.f)) << "double width, same height, flat z keeps its base";
    EXPECT_EQ(Position(), Vector3(6.f, 7.f, 3.f));
    EXPECT_TRUE(f->enabled());

    // While the corners stay put nothing is applied, so a moved object stays where it was put.
    model->transform()->setPosition({0.f, 0.f, 0.f});
    Step(2);
    EXPECT_EQ(Position(), Vector3::zero());
    f->followPosition = false;
    // A new size moves the corners, so the scale follows again: 2 * 50 / 100 = 1 and 2 * 100 / 50
    // = 4. With followPosition off the model stays at the origin instead of returning to (6, 7,
    // 3).
    target->setSizeDelta({50.f, 100.f});
    Step();
    EXPECT_EQ(Scale(), Vector3(1.f, 4.f, 2.f));
    EXPECT_EQ(Position(), Vector3::zero());
}

TEST_F(Follower, ModesDecideWhenItFollows) {
    auto* once = Make(FollowMode::Once, true);
    EXPECT_EQ(Position(), Vector3(1.f, 2.f, 3.f)) << "followed in Awake: element at the origin";
    target->setSizeDelta({200.f, 50.f});
    Step();
    EXPECT_FALSE(once->enabled()) << "switched off at its first update";
    EXPECT_EQ(Scale(), Vector3(2.f, 2.f, 2.f));
    // Removed at once, so that the next follower is the only one driving the shared model.
    engine::Object::DestroyImmediate(once);

    target->setSizeDelta({100.f, 50.f});
    auto* manual = Make(static_cast<FollowMode>(7), true); // above 3: manual
    target->setSizeDelta({300.f, 50.f});
    Step();
    EXPECT_FALSE(manual->enabled());
    EXPECT_EQ(Scale(), Vector3(2.f, 2.f, 2.f)) << "manual does not follow in Awake";
    // A direct call works although the component is disabled: 2 * 300 / 100 = 6.
    manual->Follow(true);
    EXPECT_EQ(Scale(), Vector3(6.f, 2.f, 2.f));
    engine::Object::DestroyImmediate(manual);

    // The target is still 300 wide here, so the model has scale 6 until the component is enabled
    // again at width 100, which brings it back to 2.
    auto* whenEnabled = Make(FollowMode::WhenEnabled, true);
    Step();
    ASSERT_FALSE(whenEnabled->enabled());
    target->setSizeDelta({100.f, 50.f});
    whenEnabled->setEnabled(true);
    EXPECT_EQ(Scale(), Vector3(2.f, 2.f, 2.f)) << "followed again on enable";
}

TEST_F(Follower, UncalibratedItLeavesTheObjectAlone) {
    auto* f = Make(FollowMode::EveryFrame, false);
    Step(2);
    EXPECT_EQ(Scale(), Vector3(2.f, 2.f, 2.f)) << "not scaled to nothing";
    // An empty calibration has a base scale of zero, which would shrink the model to nothing if
    // applied. Direct calls must therefore respect the missing calibration just as the per-frame
    // update does.
    f->Follow(true);
    f->applyOnValidate = true;
    f->OnValidate();
    EXPECT_EQ(Scale(), Vector3(2.f, 2.f, 2.f));
    EXPECT_EQ(Position(), Vector3(1.f, 2.f, 3.f));
}

TEST_F(Follower, OnValidateFollowsOnlyWhenAskedAndCalibrated) {
    model->SetActive(false);
    auto* f = model->AddComponent<RectTransformFollower>(); // never woken: no corners yet
    f->target = target;
    f->followMode = FollowMode::Manual;
    // Base scale 1 and a zero offset differ from the model's state, so a follow shows up as scale
    // 2 turning into 1 and a move to the origin.
    f->calibration = {{100.f, 50.f, 0.f}, {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}};
    engine::Application::SetEditorNotPlaying(true);
    f->OnValidate();
    EXPECT_EQ(Scale(), Vector3(2.f, 2.f, 2.f)) << "applyOnValidate is off";
    f->applyOnValidate = true;
    f->OnValidate();
    // Awake has not run on the inactive model, so OnValidate has to fetch the corners itself.
    EXPECT_TRUE(f->corners.has_value());
    EXPECT_EQ(Scale(), Vector3(1.f, 1.f, 1.f));
    EXPECT_EQ(Position(), Vector3::zero());
}

using Rotator = EngineTest;

TEST_F(Rotator, TurnsAboutItsOwnAxesInLocalAndWorldSpaceAlike) {
    const engine::Quaternion parentTurn = engine::Quaternion::Euler(0.f, 0.f, 90.f);
    const engine::Quaternion ownTurn = engine::Quaternion::Euler(30.f, 0.f, 0.f);
    engine::Quaternion results[2];
    for (bool local : {true, false}) {
        auto* parent = engine::GameObject::Create("Tilted");
        parent->transform()->setRotation(parentTurn);
        auto* go = engine::GameObject::Create("Spinner", parent->transform());
        go->transform()->setLocalRotation(ownTurn);
        auto* rotator = go->AddComponent<AutoRotator>();
        rotator->eulerSpeed = {0.f, 90.f, 0.f};
        rotator->useLocalSpace = local;
        // One step of 0.25 s at 90 degrees per second turns the object by 22.5 degrees.
        Step(1, 0.25f);
        results[local ? 0 : 1] = go->transform()->rotation();
    }
    // A turn multiplied on the right is about the object's own axes; on the left, as in
    // aboutWorldUp, it is about the world's.
    const engine::Quaternion expected = parentTurn * ownTurn * engine::Quaternion::Euler(0.f, 22.5f, 0.f);
    // The absolute value is needed because q and -q describe the same rotation.
    for (const engine::Quaternion& q : results) EXPECT_GT(std::abs(engine::Quaternion::Dot(q, expected)), 0.99999f);
    const engine::Quaternion aboutWorldUp = engine::Quaternion::Euler(0.f, 22.5f, 0.f) * parentTurn * ownTurn;
    EXPECT_LT(std::abs(engine::Quaternion::Dot(results[1], aboutWorldUp)), 0.99f) << "not about the world's axis";
}

} // namespace
} // namespace lh::test
