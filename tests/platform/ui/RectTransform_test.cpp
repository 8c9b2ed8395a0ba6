// Rectangles placed by anchors: rect, local position, corners, offsets, and the transform swap.
#include <array>

#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

// Checks how a rectangle's size and place follow from its anchors, pivot, size delta and anchored
// position, and that these stay right when something above it changes. SetUp makes one panel of
// known size and place, and most tests hang children from it and compare with values worked out by
// hand. The later tests read a rectangle, change an ancestor and read again, so a layout kept from
// the first read would show as a wrong number. The ExpectNear overloads allow 0.001 of rounding
// per component.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
void ExpectNear(const Vector2& a, const Vector2& b) { ExpectNear(Vector3(a.x, a.y, 0), Vector3(b.x, b.y, 0)); }

class RectTransforms : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = static_cast<RectTransform*>(GameObject::CreateUI("Panel")->transform());
        panel->setSizeDelta(Vector2(400, 300));
        // With its pivot in the middle, the panel covers (800, 350) to (1200, 650) in world space;
        // the world corners in the table are counted from there.
        panel->setPosition(Vector3(1000, 500, 0));
    }
    RectTransform* Child() { return static_cast<RectTransform*>(GameObject::CreateUI("Child", panel)->transform()); }
    RectTransform* panel = nullptr;
};

TEST_F(RectTransforms, RectAndPlaceFollowAnchorsPivotAndSize) {
    // The rect is measured from the rectangle's own pivot, and local is that pivot measured from
    // the panel's pivot.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;
        Vector3 local;
        Vector3 worldBottomLeft, worldTopRight;
    };
    // In the stretched row the anchors span the whole 400 x 300, and a size delta of -20 leaves
    // 380 x 280, from -190 to 190 across. In the top-right row the anchor is (200, 150) from the
    // panel's centre; adding (-10, -10) gives the local position (190, 140), and a pivot of (1, 1)
    // puts the whole rect to the left of and below it.
    const std::vector<Case> cases = {
        {"centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20, 0},
         {960, 495, 0},
         {1060, 545, 0}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -20},
         {0, 0},
         {-190, -140, 380, 280},
         {0, 0, 0},
         {810, 360, 0},
         {1190, 640, 0}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 40},
         {5, 5},
         {0, 0, 50, 40},
         {-195, -145, 0},
         {805, 355, 0},
         {855, 395, 0}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {60, 30},
         {-10, -10},
         {-60, -30, 60, 30},
         {190, 140, 0},
         {1130, 610, 0},
         {1190, 640, 0}},
        {"top strip",
         {0, 1},
         {1, 1},
         {.5f, 1},
         {0, 40},
         {0, 0},
         {-200, -40, 400, 40},
         {0, 150, 0},
         {800, 610, 0},
         {1200, 650, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Children of earlier rows stay under the panel; placement depends on the parent, not on
        // siblings.
        RectTransform* rt = Child();
        rt->setAnchorMin(c.anchorMin);
        rt->setAnchorMax(c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchored);
        Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-3f);
        EXPECT_NEAR(r.y, c.rect.y, 1e-3f);
        EXPECT_NEAR(r.width, c.rect.width, 1e-3f);
        EXPECT_NEAR(r.height, c.rect.height, 1e-3f);
        ExpectNear(rt->localPosition(), c.local);
        ExpectNear(rt->anchoredPosition(), c.anchored);

        std::array<Vector3, 4> world{};
        rt->GetWorldCorners(world);
        // Corners run clockwise from the bottom left: bottom left, top left, top right, bottom
        // right.
        ExpectNear(world[0], c.worldBottomLeft);
        ExpectNear(world[1], Vector3(c.worldBottomLeft.x, c.worldTopRight.y, 0));
        ExpectNear(world[2], c.worldTopRight);
        ExpectNear(world[3], Vector3(c.worldTopRight.x, c.worldBottomLeft.y, 0));
        std::array<Vector3, 4> local{};
        rt->GetLocalCorners(local);
        ExpectNear(local[1], Vector3(r.xMin(), r.yMax(), 0));
    }
}

TEST_F(RectTransforms, OffsetsSizesAndAParentResizeKeepAnchoredPositions) {
    RectTransform* stretched = Child();
    stretched->setAnchorMin(Vector2(0, 0));
    stretched->setAnchorMax(Vector2(1, 1));
    // The offsets are the distances of the lower-left and upper-right corners from their anchors.
    // The width is 400 - 10 - 30 = 360 and the height 300 - 20 - 40 = 240.
    stretched->setOffsetMin(Vector2(10, 20));
    stretched->setOffsetMax(Vector2(-30, -40));
    ExpectNear(stretched->offsetMin(), Vector2(10, 20));
    ExpectNear(stretched->offsetMax(), Vector2(-30, -40));
    EXPECT_NEAR(stretched->rect().width, 360.f, 1e-3f);
    EXPECT_NEAR(stretched->rect().height, 240.f, 1e-3f);

    // The size delta is what remains after the anchor span: 250 - 400 = -150 here, and 100 - 300 =
    // -200 for the height below. Setting one axis must leave the other as it was.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
    EXPECT_NEAR(stretched->rect().width, 250.f, 1e-3f);
    EXPECT_NEAR(stretched->sizeDelta().x, -150.f, 1e-3f);
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    EXPECT_NEAR(stretched->rect().height, 100.f, 1e-3f);
    EXPECT_NEAR(stretched->sizeDelta().y, -200.f, 1e-3f);
    EXPECT_NEAR(stretched->rect().width, 250.f, 1e-3f);
    // Puts the height back to 240, a size delta of -60, which the check after the panel's resize
    // relies on.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 240);

    RectTransform* corner = Child();
    corner->setAnchorMin(Vector2(0, 0));
    corner->setAnchorMax(Vector2(0, 0));
    corner->setAnchoredPosition(Vector2(5, 5));
    RectTransform* grandChild = static_cast<RectTransform*>(GameObject::CreateUI("G", stretched)->transform());
    grandChild->setAnchorMin(Vector2(1, 1));
    grandChild->setAnchorMax(Vector2(1, 1));
    grandChild->setAnchoredPosition(Vector2(-1, -2));

    // The corner's anchor moves to (-400, -300) from the panel's centre, so its local position
    // becomes (-395, -295) while its anchored position stays. The stretched height becomes 600 -
    // 60 = 540.
    panel->setSizeDelta(Vector2(800, 600));
    ExpectNear(corner->anchoredPosition(), Vector2(5, 5));
    ExpectNear(corner->localPosition(), Vector3(-395, -295, 0));
    ExpectNear(grandChild->anchoredPosition(), Vector2(-1, -2));
    EXPECT_NEAR(stretched->rect().height, 540.f, 1e-3f);

    grandChild->setAnchoredPosition3D(Vector3(3, 4, 7));
    ExpectNear(grandChild->anchoredPosition3D(), Vector3(3, 4, 7));
    EXPECT_NEAR(grandChild->localPosition().z, 7.f, 1e-4f);
}

TEST_F(RectTransforms, AddingARectTransformReplacesThePlainOneInPlace) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    GameObject::Create("C", root->transform());
    // B has a sibling on each side, a child and a local position of its own, so that losing any of
    // these in the swap would show.
    GameObject* below = GameObject::Create("BelowB", b->transform());
    b->transform()->setLocalPosition(Vector3(1, 2, 3));
    // Keeps a handle to the old transform, not a raw pointer, so it can still be tested after the
    // swap.
    engine::Ref<engine::Transform> old = b->transform();

    RectTransform* rt = b->AddComponent<RectTransform>();
    ASSERT_TRUE(rt);
    EXPECT_FALSE(old); // the old transform reads null
    EXPECT_EQ(b->transform(), rt);
    EXPECT_EQ(b->GetComponent<engine::Transform>(), rt);
    // Asking again gives back the existing RectTransform instead of adding a second one.
    EXPECT_EQ(b->AddComponent<RectTransform>(), rt);
    EXPECT_EQ(rt->parent(), root->transform());
    EXPECT_EQ(rt->GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform()->GetChild(1), rt);
    EXPECT_EQ(below->transform()->parent(), rt);
    ExpectNear(rt->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->Find("B/BelowB"), below->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 0);
    Step(2); // the old transform is freed with the frame's dead objects
    // Looks the child up by path once the old transform is gone, to show that the hierarchy does
    // not depend on it.
    EXPECT_EQ(GameObject::Find("Root/B/BelowB"), below);
}

// A rectangle keeps its layout between reads: every change that moves it must reach the ones
// below that were read before it.
TEST_F(RectTransforms, ChangesAboveReachRectanglesReadBefore) {
    RectTransform* middle = Child();
    middle->setAnchorMin(Vector2(0, 0));
    middle->setAnchorMax(Vector2(1, 1));
    middle->setSizeDelta(Vector2(0, 0));
    auto* inner = static_cast<RectTransform*>(GameObject::CreateUI("Inner", middle)->transform());
    inner->setAnchorMin(Vector2(0, 0));
    inner->setAnchorMax(Vector2(1, 1));
    inner->setSizeDelta(Vector2(-20, -20));
    auto* corner = static_cast<RectTransform*>(GameObject::CreateUI("Corner", inner)->transform());
    corner->setAnchorMin(Vector2(1, 1));
    corner->setAnchorMax(Vector2(1, 1));
    corner->setSizeDelta(Vector2(10, 10));
    corner->setAnchoredPosition(Vector2(-5, -5));
    // These reads come before any change, so that there is a layout to go stale. Inner is 400 - 20
    // = 380 wide, and the corner sits at 190 - 5 = 185 and 140 - 5 = 135 from its centre.
    EXPECT_NEAR(inner->rect().width, 380.f, 1e-3f);
    ExpectNear(corner->localPosition(), Vector3(185, 135, 0));

    panel->setSizeDelta(Vector2(600, 500)); // two levels up
    // Inner is now 580 x 480, which puts the corner at 290 - 5 = 285 and 240 - 5 = 235.
    EXPECT_NEAR(inner->rect().width, 580.f, 1e-3f);
    EXPECT_NEAR(inner->rect().height, 480.f, 1e-3f);
    ExpectNear(corner->localPosition(), Vector3(285, 235, 0));
    ExpectNear(corner->anchoredPosition(), Vector2(-5, -5));

    middle->setPivot(Vector2(0, 0)); // moves the rectangles below about their anchors
    ExpectNear(inner->rect().position(), Vector2(-290, -240));
    ExpectNear(corner->localPosition(), Vector3(285, 235, 0));
    // Inner's centre has not moved in the world, but it is now measured from middle's bottom-left
    // corner, half of 600 x 500 away.
    ExpectNear(inner->localPosition(), Vector3(300, 250, 0));

    // Halves middle's width to 300. Inner becomes 280 wide and the corner's x is 140 - 5 = 135,
    // while the vertical values stay.
    middle->setAnchorMax(Vector2(0.5f, 1));
    EXPECT_NEAR(inner->rect().width, 280.f, 1e-3f);
    ExpectNear(corner->anchoredPosition(), Vector2(-5, -5));
    ExpectNear(corner->localPosition(), Vector3(135, 235, 0));
}

TEST_F(RectTransforms, AReparentOrATransformTurnedRectangleReachesTheRectanglesBelow) {
    RectTransform* child = Child();
    child->setAnchorMin(Vector2(0, 0));
    child->setAnchorMax(Vector2(1, 1));
    child->setSizeDelta(Vector2(0, 0));
    auto* inner = static_cast<RectTransform*>(GameObject::CreateUI("Inner", child)->transform());
    inner->setAnchorMin(Vector2(0, 0));
    inner->setAnchorMax(Vector2(1, 1));
    inner->setSizeDelta(Vector2(-10, 0));
    // Read before the moves below, so inner holds a layout based on the panel: 400 - 10 = 390.
    EXPECT_NEAR(inner->rect().width, 390.f, 1e-3f);

    auto* other = static_cast<RectTransform*>(GameObject::CreateUI("Other")->transform());
    other->setSizeDelta(Vector2(200, 100));
    // Passing false keeps the local layout values instead of the world place, so child fills the
    // new parent's 200 x 100.
    child->SetParent(other, false);
    EXPECT_NEAR(child->rect().width, 200.f, 1e-3f);
    EXPECT_NEAR(inner->rect().width, 190.f, 1e-3f);
    EXPECT_NEAR(inner->rect().height, 100.f, 1e-3f);

    child->SetParent(nullptr, false); // no parent rectangle: the size is the size delta
    // Child's size delta is zero, so it has no width, and inner's -10 comes through as a negative
    // width that is not clamped.
    EXPECT_NEAR(inner->rect().width, -10.f, 1e-3f);

    GameObject* plain = GameObject::Create("Plain");
    // A plain transform has no rectangle to stretch over, so the sizes are the same as with no
    // parent.
    child->SetParent(plain->transform(), false);
    EXPECT_NEAR(inner->rect().height, 0.f, 1e-3f);
    auto* turned = plain->AddComponent<RectTransform>(); // the engine's default 100 x 100
    ASSERT_TRUE(turned);
    // The parent was turned into a rectangle without child being touched, and the new size must
    // still reach both levels: 100 for child and 100 - 10 = 90 for inner.
    EXPECT_NEAR(child->rect().width, 100.f, 1e-3f);
    EXPECT_NEAR(inner->rect().width, 90.f, 1e-3f);
    EXPECT_NEAR(inner->rect().height, 100.f, 1e-3f);
}

} // namespace
} // namespace lh::test
