// The tracing board: pens and the hint, presses on waypoints, the release and the demonstration,
// strict paths, the mobile pointer, the level build, the music fade and the end of a group.
#include "minigames/tracing/PathGameVariantController.h"

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/runtime/Application.h"
#include "scene_components/ui_capture/UIMeshMirror.h"
#include "tests/minigames/tracing/BoardScene.h"

namespace {

using engine::Color;
using engine::InputDevice;
using engine::Vector3;
using lh::PathGameVariantController;
using lh::TraceGroup;
using lh::TraceShape;

// Counts the group ends and marks the group done, as the exercise screens do.
class CountingBoard : public PathGameVariantController {
public:
    int ends = 0;
    void OnAllShapesDone() override {
        ++ends;
        // Done is what makes the board ignore later presses, so without it a repeated trace could
        // count a second end. The check covers a board that has no current group.
        if (TraceGroup* group = currentGroup.get()) group->Done = true;
    }
};

// Fixture for a board with a known level. The tests drive it through simulated pointer input and
// Step, then read the board's public state, the clip counts and the hint's scale.
class Board : public lh::test::BoardTest {
protected:
    // Level 0: an ordered group of two linear shapes and a second group of one.
    CountingBoard* MakeLevel(bool strict = false) {
        // The set has to be in place before MakeBoard, because the board builds its level from it
        // during the following Step.
        BoardSet(
            std::string(lh::LevelSet::TracingSetName),
            {BoardPrefab("Level0", {lh::test::GroupSpec{{first, second}, {1, 1}}, lh::test::GroupSpec{{third}, {1}}})},
            strict);
        CountingBoard* board = MakeBoard<CountingBoard>();
        Step();
        return board;
    }
    // Requires a built level and a valid index, since neither currentGroup nor the index is
    // checked.
    TraceShape* Shape(CountingBoard* board, int index) { return board->currentGroup->Shapes[index].get(); }

    // Three vertical strokes of two waypoints each, 2 units tall and 2 units apart at x = 0, 2 and
    // 4, so a press on one stroke stays clear of the others.
    std::vector<Vector3> first{{0, 0, 0}, {0, 2, 0}};
    std::vector<Vector3> second{{2, 0, 0}, {2, 2, 0}};
    std::vector<Vector3> third{{4, 0, 0}, {4, 2, 0}};
};

TEST_F(Board, BuildsTheLevelWithItsFirstGroupAndAMirroredImage) {
    CountingBoard* board = MakeLevel();
    ASSERT_TRUE(board->levelBuilder);
    ASSERT_TRUE(board->currentGroup);
    EXPECT_EQ(board->currentGroup.get(), board->levelBuilder->Groups[0].get());
    EXPECT_EQ(board->levelBuilder->gameObject()->name(), "Level0");
    EXPECT_NE(engine::FindObjectOfType<lh::UIMeshMirror>(), nullptr);
    // The trail is switched by its emission, not by its object, which stays active even while
    // nothing is drawn.
    EXPECT_FALSE(board->trailParticles->emission.enabled);
    EXPECT_TRUE(board->trailParticles->gameObject()->activeSelf());
}

TEST_F(Board, NoLevelLogsAnErrorAndBuildsNothing) {
    // MakeLevel is skipped here and level index 3 is requested, so currentGroup stays null and the
    // press below must pass harmlessly.
    CountingBoard* board = MakeBoard<CountingBoard>([](CountingBoard& b) { b.firstLevel = 3; });
    Step();
    EXPECT_FALSE(board->currentGroup);
    EXPECT_GE(log.Count(engine::LogType::Error), 1);
    PointAt({0, 0, 0});
    InputDevice::PressMouseButton(0);
    Step(3); // no group: the pointer is ignored
}

TEST_F(Board, APressNeedsAPenAndThenColoursTheFillWithItsFirstKey) {
    CountingBoard* board = MakeLevel();
    TraceShape* shape = Shape(board, 0);
    PointAt(first[0]);
    InputDevice::PressMouseButton(0);
    Step(2);
    EXPECT_FALSE(board->trace.currentShape);
    EXPECT_EQ(shape->NextWaypoint, 0);
    // The button must come up first, so that the press after choosing a pen counts as a new one.
    InputDevice::ReleaseMouseButton(0);
    Step();

    board->SelectPen(MakePen(Color{1, 0, 0, 1}));
    InputDevice::PressMouseButton(0);
    Step();
    EXPECT_EQ(board->trace.currentShape.get(), shape);
    EXPECT_EQ(shape->FillImage->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(board->trailParticles->emission.enabled);
}

TEST_F(Board, TheFirstPenPopsTheHintAndASecondOnlyDeselectsTheFirst) {
    CountingBoard* board = MakeLevel();
    lh::PenButton* a = MakePen(Color{1, 0, 0, 1});
    lh::PenButton* b = MakePen(Color{0, 1, 0, 1});
    Step();
    // The first pen is chosen through its button and the second by calling SelectPen directly.
    // Both routes play the "Pen" clip, hence the final count of 2.
    a->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(board->selectedPen.get(), a);
    EXPECT_EQ(ClipCount("Pen"), 1);
    EXPECT_TRUE(a->GetComponent<engine::Animator>()->GetBool(lh::PenButton::SelectedParameter));
    // The pop has two phases: 0.1 s up to scale 1.2, then 0.3 s down to 0. Splitting each into
    // equal steps lands the checks on the phase ends.
    Step(6, 0.1f / 6.f);
    EXPECT_NEAR(hint->transform()->localScale().x, 1.2f, 1e-3f);
    Step(18, 0.3f / 18.f);
    EXPECT_NEAR(hint->transform()->localScale().x, 0.f, 1e-3f);

    // The first pop left the hint at scale 0. Resetting it to 1 makes any second pop visible as a
    // change from exactly 1.
    hint->transform()->setLocalScale({1, 1, 1});
    board->SelectPen(b);
    Step(30);
    EXPECT_FLOAT_EQ(hint->transform()->localScale().x, 1.f); // no second pop
    EXPECT_FALSE(a->GetComponent<engine::Animator>()->GetBool(lh::PenButton::SelectedParameter));
    EXPECT_TRUE(b->GetComponent<engine::Animator>()->GetBool(lh::PenButton::SelectedParameter));
    EXPECT_EQ(ClipCount("Pen"), 2);
}

TEST_F(Board, ShapesOfAGroupPlayTheShapeClipAndTheLastCallsTheHook) {
    CountingBoard* board = MakeLevel();
    board->SelectPen(MakePen(Color{1, 0, 0, 1}));
    TraceGroup* group = board->currentGroup.get();
    Trace(first);
    EXPECT_TRUE(Shape(board, 0)->Done);
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    EXPECT_EQ(board->ends, 0);
    Trace(second);
    EXPECT_TRUE(group->Shapes[1]->Done);
    // The last shape of a group calls OnAllShapesDone instead of playing "ShapeDone", so the count
    // stays at 1 after two finished shapes.
    EXPECT_EQ(ClipCount("ShapeDone"), 1);
    EXPECT_EQ(board->ends, 1);
    // The group is done: the pointer is ignored from now on.
    Trace(second);
    EXPECT_EQ(board->ends, 1);
}

// Shape 1 is traced in full while shape 0 is still open. The ordered group must neither mark it
// done nor report an end.
TEST_F(Board, AnOrderedGroupRefusesItsSecondShapeFirst) {
    CountingBoard* board = MakeLevel();
    board->SelectPen(MakePen(Color{1, 0, 0, 1}));
    Trace(second);
    EXPECT_FALSE(Shape(board, 1)->Done);
    EXPECT_EQ(board->ends, 0);
}

TEST_F(Board, AReleaseHidesTheMarkerAndDemonstratesASecondLater) {
    CountingBoard* board = MakeLevel();
    board->SelectPen(MakePen(Color{1, 0, 0, 1}));
    // Hiding works on the renderer found under the marker, so the test watches its enabled flag
    // rather than the object's active state.
    auto* marker = board->pointerMarker->GetComponentInChildren<engine::Renderer>();
    PointAt(first[0]);
    InputDevice::PressMouseButton(0);
    Step();
    EXPECT_TRUE(marker->enabled());
    InputDevice::ReleaseMouseButton(0);
    Step();
    EXPECT_FALSE(marker->enabled());
    EXPECT_FALSE(board->trailParticles->emission.enabled);
    EXPECT_FALSE(board->trace.currentShape);
    lh::PathFollower* hand = board->demoFollower.get();
    // The hand must still rest 50 steps after the release has been handled and must be moving by
    // 70, which brackets the delay without depending on an exact frame.
    Step(50);
    EXPECT_FALSE(hand->moving);
    Step(20);
    EXPECT_TRUE(hand->moving);
    // Shape 0 was pressed but never finished, so it is the one demonstrated.
    EXPECT_EQ(hand->path.get(), Shape(board, 0)->Path.get());
}

TEST_F(Board, LeavingTheShapeOfAStrictSetRestartsIt) {
    CountingBoard* board = MakeLevel(true);
    // The shape's body under its waypoints (behind them, so a press finds the waypoint first).
    auto* track = engine::GameObject::Create("Track");
    track->transform()->setPosition({0, 1, 1});
    // Centred on (0, 1), the box spans x from -0.3 to 0.3 and y from -0.3 to 2.3. It covers both
    // waypoints with a margin of 0.3, so the whole stroke counts as inside.
    track->AddComponent<engine::BoxCollider2D>()->setSize({0.6f, 2.6f});
    board->SelectPen(MakePen(Color{1, 0, 0, 1}));
    TraceShape* shape = Shape(board, 0);
    PointAt(first[0]);
    InputDevice::PressMouseButton(0);
    Step();
    // Halfway between the waypoints only the track lies under the pointer, and that is enough to
    // keep the trace alive.
    PointAt({0, 1, 0});
    Step();
    EXPECT_EQ(board->trace.currentShape.get(), shape);
    EXPECT_EQ(ClipCount("Restart"), 0);
    // Far outside the box with the button still held: the restart comes from leaving the shape,
    // not from a release. It plays its clip once and puts NextWaypoint back to 0.
    PointAt({-3, -3, 0});
    Step();
    EXPECT_EQ(ClipCount("Restart"), 1);
    EXPECT_FALSE(board->trace.currentShape);
    EXPECT_EQ(shape->NextWaypoint, 0);
    EXPECT_FALSE(shape->Done);
}

TEST_F(Board, OnAMobilePlatformWithoutTouchesThePointerIsScreenZero) {
    CountingBoard* board = MakeLevel();
    // The mouse is parked away from the expected point, so a result that wrongly followed it would
    // fail the distance check at the end.
    PointAt({3, 3, 0});
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Vector3 expected = camera->ScreenToWorldPoint({0, 0, 0});
    // ScreenToWorldPoint returns a point at the camera's depth, while the board works in the plane
    // z = 0.
    expected.z = 0;
    const Vector3 p = board->GetPointerWorldPosition(camera);
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.y, expected.y, 1e-4f);
    EXPECT_EQ(p.z, 0.f);
    EXPECT_GT(Vector3::Distance(p, {3, 3, 0}), 1.f); // not the mouse
}

TEST_F(Board, BuildsScheduleTheDemonstrationOnlyAfterTheMusicFade) {
    CountingBoard* board = MakeLevel();
    // The first build alone must not start the hand, however long the wait; 90 steps is more than
    // the 70 that suffice after a release.
    Step(90);
    EXPECT_FALSE(board->demoFollower->moving);
    board->FadeInMusic();
    // The same build, repeated after FadeInMusic, has the hand moving within two steps.
    board->BuildCurrentLevel();
    Step(2);
    EXPECT_TRUE(board->demoFollower->moving);
}

TEST_F(Board, TheMusicFadeGrowsTheHintAndWakesItsAnimator) {
    CountingBoard* board = MakeLevel();
    // The fade animates an image below the hint rather than the hint itself, so the test adds one
    // with its own animator.
    auto* picture = engine::GameObject::CreateUI("HintPicture");
    picture->transform()->SetParent(hint->transform(), false);
    picture->AddComponent<engine::Image>();
    auto* animator = picture->AddComponent<engine::Animator>();
    // Starting from silence makes the rise to full volume measurable.
    audio->get_MusicSource()->setVolume(0.f);
    board->musicLevel = 1.7f; // clamped to 1
    board->FadeInMusic();
    // The animator is off as soon as the fade begins and is back on once the picture has settled,
    // so the two do not drive the picture at the same time.
    EXPECT_FALSE(animator->enabled());
    // The picture overshoots to 1.2 after 0.4 s, then settles at 1 within another 0.07 s.
    Step(24, 0.4f / 24.f);
    EXPECT_NEAR(picture->transform()->localScale().x, 1.2f, 1e-3f);
    Step(6, 0.07f / 6.f);
    EXPECT_NEAR(picture->transform()->localScale().x, 1.f, 1e-3f);
    EXPECT_TRUE(animator->enabled());
    // With this last stretch 1.07 s have passed in total, by which time the volume has reached the
    // clamped level and the demonstration is armed.
    Step(60, 0.6f / 60.f);
    EXPECT_NEAR(audio->get_MusicSource()->volume(), 1.f, 1e-3f);
    EXPECT_TRUE(board->demoArmed);
}

} // namespace
