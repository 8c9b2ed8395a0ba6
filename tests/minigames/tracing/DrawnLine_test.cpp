// The drawn line's recording rule and depth, and the animator's timing, single event and
// every point drawn on a dense list.
#include "minigames/tracing/DrawnLine.h"

#include "platform/events/UnityEvent.h"
#include "platform/render/LineRenderer.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::LineRenderer;
using engine::Vector3;
using lh::DrawnLine;
using lh::DrawnLineAnimator;

// Drives a line that records points and shows them through a LineRenderer, and an animator that
// plays a list of points onto such a line. MakeLine builds the line; a test then feeds it points
// directly, or hands a list to Play and steps frames of a chosen length. Results are read back
// from the renderer, because its positions can differ from the recorded ones once smoothing or the
// animator has written them.
class Lines : public lh::test::TracingTest {
protected:
    // The object stays inactive while it is put together, so the renderer exists and depth is set
    // before activation.
    DrawnLine* MakeLine(float depth) {
        auto* go = GameObject::CreateUI("Line");
        go->SetActive(false);
        go->AddComponent<LineRenderer>();
        auto* line = go->AddComponent<DrawnLine>();
        line->depth = depth;
        go->SetActive(true);
        return line;
    }
};

TEST_F(Lines, CloserPointsAreDroppedAfterTheFirstTwoAndAllLieAtTheDepth) {
    DrawnLine* line = MakeLine(-2.f);
    // The z values 7 and 3 differ from the depth -2, so the later z check proves they were
    // replaced. x = 1 is kept as the second point, x = 2 lies only 1 away from it and is dropped,
    // and x = 8 lies 7 away and is kept.
    line->AddPoint({0, 0, 7});
    line->AddPoint({1, 0, 7});
    line->AddPoint({2, 0, 7});
    EXPECT_EQ(line->get_PointCount(), 2);
    line->AddPoint({8, 0, 3});
    ASSERT_EQ(line->get_PointCount(), 3);
    LineRenderer* renderer = line->lineRenderer();
    ASSERT_EQ(renderer->positionCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(renderer->GetPosition(i).z, -2.f) << i;
    EXPECT_FALSE(renderer->useWorldSpace);
    ASSERT_NE(renderer->sharedMaterial(), nullptr);
    EXPECT_EQ(renderer->sharedMaterial()->shader()->name(), DrawnLine::DefaultShaderName);

    // Up to here both counts were 3; smoothing gives only the renderer more positions.
    line->ApplySmoothedPositions(0.3f);
    EXPECT_EQ(line->get_PointCount(), 3); // the recorded points stay raw
    EXPECT_EQ(renderer->positionCount(), static_cast<int>(line->smoothedPoints().size()));
    EXPECT_GT(renderer->positionCount(), 3);
    line->Clear();
    EXPECT_EQ(renderer->positionCount(), 0);
    EXPECT_EQ(line->get_PointCount(), 0);
}

TEST_F(Lines, GradientWidthAndOrderReachTheRenderer) {
    DrawnLine* line = MakeLine(0.f);
    engine::Gradient gradient;
    gradient.SetKeys({{engine::Color::red(), 0.f}, {engine::Color::blue(), 1.f}}, {{1.f, 0.f}, {1.f, 1.f}});
    line->SetColorGradient(gradient);
    line->SetWidth(0.4f);
    line->SetSortingOrder(3);
    LineRenderer* renderer = line->lineRenderer();
    EXPECT_EQ(renderer->colorGradient().colorKeys().front().color, engine::Color::red());
    EXPECT_EQ(renderer->startColor, engine::Color::red());
    EXPECT_EQ(renderer->endColor, engine::Color::blue());
    EXPECT_FLOAT_EQ(renderer->widthMultiplier, 0.4f);
    EXPECT_EQ(renderer->sortingOrder, 3);
}

struct Counter : engine::MonoBehaviour {
    int count = 0;
    void Completed() { ++count; }
};

TEST_F(Lines, TheAnimatorMovesAtItsSpeedAndCompletesOnceTheFrameAfterArriving) {
    DrawnLine* line = MakeLine(1.f);
    auto* animator = line->gameObject()->AddComponent<DrawnLineAnimator>();
    auto* counter = line->gameObject()->AddComponent<Counter>();
    // Play receives the address of this local and the event fires in a later Step, so it must
    // outlive the stepping.
    engine::UnityEvent<> completed;
    completed.AddListener(engine::Action<>(counter, &Counter::Completed));
    animator->Play({{0, 0, 0}, {100, 0, 0}}, line, &completed);
    LineRenderer* renderer = line->lineRenderer();
    EXPECT_EQ(renderer->positionCount(), 2);
    // 25 units in 0.05 s is 500 units per second, so the 100 units take four frames: 25, 50, 75,
    // 100. The z of 1 is the line's depth, not the 0 of the given points.
    Step(1, 0.05f); // Start; the first Update moves 25 units
    EXPECT_EQ(renderer->GetPosition(1), Vector3(25, 0, 1));
    Step(3, 0.05f);
    EXPECT_EQ(renderer->GetPosition(1), Vector3(100, 0, 1));
    Step(1, 0.05f); // the end is on the point: the segment is done
    EXPECT_EQ(counter->count, 0);
    // Arrival is frame four, noticing it frame five and the event frame six; the five frames after
    // it must not fire it again.
    Step(1, 0.05f);
    EXPECT_EQ(counter->count, 1);
    Step(5, 0.05f);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(renderer->positionCount(), 2);
}

TEST_F(Lines, TheAnimatorDrawsEveryPointOfADenseList) {
    DrawnLine* line = MakeLine(0.f);
    auto* animator = line->gameObject()->AddComponent<DrawnLineAnimator>();
    std::vector<Vector3> points;
    // The points are 0.5 apart, closer than the gap of 1 that AddPoint refuses in the first test,
    // yet all 20 must reach the renderer.
    for (int i = 0; i < 20; ++i) points.emplace_back(0.5f * static_cast<float>(i), 0.f, 0.f);
    animator->Play(points, line, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !animator->playing(); }, 200, 0.001f));
    LineRenderer* renderer = line->lineRenderer();
    ASSERT_EQ(renderer->positionCount(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(renderer->GetPosition(i), points[i]) << i;
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

TEST_F(Lines, TheAnimatorOnOnePointDrawsNothingAndCompletes) {
    DrawnLine* line = MakeLine(0.f);
    auto* animator = line->gameObject()->AddComponent<DrawnLineAnimator>();
    auto* counter = line->gameObject()->AddComponent<Counter>();
    engine::UnityEvent<> completed;
    completed.AddListener(engine::Action<>(counter, &Counter::Completed));
    // One point makes no segment, so completion must come without any position having been set.
    animator->Play({{3, 3, 0}}, line, &completed);
    Step(2);
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(line->lineRenderer()->positionCount(), 0);
}

} // namespace
