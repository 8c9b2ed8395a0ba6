// Screen points onto rectangles of overlay, camera and world canvases, and the pointer through
// cameras: camera canvases and 3D colliders under a physics raycaster.
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/PhysicsRaycaster.h"
#include "platform/ui/RectTransformUtility.h"
#include "tests/platform/ui/PointerFixture.h"

namespace lh::test {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::PointerDriver;
using engine::Quaternion;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;

// Checks the conversion between screen points and rectangles, then the pointer paths that depend
// on it. The first two tests run tables through RectTransformUtility, with a null camera for
// overlay canvases and the canvas's own camera otherwise. The last two send the pointer at camera
// canvases and colliders and compare hit order, clicks and recorded events. Camera canvases must
// be laid out again after their plane distance changes, before anything is measured or hit. This
// helper needs an object that has a RectTransform, since the cast is unchecked.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

class ScreenToRect : public PointerTest {
protected:
    Camera* MakeCamera(Vector3 at = {0, 0, 0}) {
        auto* go = GameObject::Create("Camera");
        go->transform()->setPosition(at);
        return go->AddComponent<Camera>();
    }
    engine::Canvas* MakeCameraCanvas(Camera* cam, float planeDistance) {
        engine::Canvas* canvas = MakeCanvas("CameraCanvas");
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = cam;
        canvas->planeDistance = planeDistance;
        // Applies the mode, camera and distance set above, so the canvas is in place when the
        // caller reads its transform.
        canvas->UpdateScreenLayout();
        return canvas;
    }
};

TEST_F(ScreenToRect, OverlayConversionsTable) {
    engine::Canvas* canvas = MakeCanvas("Overlay");
    // The expected local point is checked on a miss too, where it must be zero. A plane hit and
    // being inside are separate results: the third row hits the plane 240 to the right of the
    // pivot, beyond the half width of 100.
    struct Case {
        const char* name;
        Vector2 pivot;
        Vector3 eulerAngles;
        float z;
        Vector2 screen;
        bool planeHit;
        Vector2 local;
        bool inside;
    };
    // The rectangle is 200 x 100, its pivot placed at screen (1060, 590).
    const std::vector<Case> cases = {
        {"on the pivot", {.5f, .5f}, {0, 0, 0}, 0, {1060, 590}, true, {0, 0}, true},
        {"relative to the pivot, not the corner", {0, 0}, {0, 0, 0}, 0, {1070, 610}, true, {10, 20}, true},
        {"outside the rectangle the plane still counts", {.5f, .5f}, {0, 0, 0}, 0, {1300, 590}, true, {240, 0}, false},
        {"turned a quarter about z", {.5f, .5f}, {0, 0, 90}, 0, {1060, 630}, true, {40, 0}, true},
        {"pushed back into the screen", {.5f, .5f}, {0, 0, 0}, 500, {1100, 590}, true, {40, 0}, true},
        {"edge-on to the screen", {.5f, .5f}, {0, 90, 0}, 0, {1060, 590}, false, {0, 0}, false},
        {"behind the overlay ray's start", {.5f, .5f}, {0, 0, 0}, -150, {1060, 590}, false, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = MakeImage("Rect", canvas, {200, 100});
        RectTransform* rt = Rt(go);
        rt->setPivot(c.pivot);
        rt->setPosition(Vector3(1060, 590, c.z));
        // With a quarter turn about z the rectangle's own x axis points up the screen, so the
        // screen point 40 above the pivot reads as local (40, 0).
        rt->setLocalRotation(Quaternion::Euler(c.eulerAngles));

        // Starts at a value no row expects, which proves that a failed conversion writes zero
        // rather than leaving the output alone.
        Vector2 local(-1, -1);
        EXPECT_EQ(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, nullptr, local), c.planeHit);
        EXPECT_NEAR(local.x, c.local.x, 1e-3f);
        EXPECT_NEAR(local.y, c.local.y, 1e-3f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(rt, c.screen, nullptr), c.inside);
        Vector3 world;
        EXPECT_EQ(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, c.screen, nullptr, world), c.planeHit);
        // The world point goes back to the screen and must give the point it came from; on a miss
        // there is no world point to convert.
        if (c.planeHit) {
            Vector2 back = RectTransformUtility::WorldToScreenPoint(nullptr, world);
            EXPECT_NEAR(back.x, c.screen.x, 1e-3f);
            EXPECT_NEAR(back.y, c.screen.y, 1e-3f);
        }
        // Removes this row's rectangle so that the next one starts with an empty canvas.
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(ScreenToRect, CameraCanvasConversionsTable) {
    Camera* cam = MakeCamera();
    engine::Canvas* canvas = MakeCameraCanvas(cam, 10.f);
    RectTransform* root = Rt(canvas->gameObject());
    // The canvas fills the view at its plane distance; its units stay screen pixels.
    EXPECT_NEAR(root->position().z, 10.f, 1e-4f);
    // The view height at distance 10 is 2 * 10 * tan(30°), about 11.55 world units, for a vertical
    // view angle of 60 degrees. Spread over 1080 canvas units, that makes the scale about 0.0107.
    EXPECT_NEAR(root->localScale().y * 1080.f, 2.f * 10.f * std::tan(30.f * engine::Mathf::Deg2Rad), 1e-3f);

    // Its centre is at screen (1060, 590), so (1068, 594) is (8, 4) from it and inside, while
    // (1100, 594) is 40 to the right, beyond the half width of 20.
    GameObject* child = MakeImage("Child", canvas, {40, 40}, {100, 50});
    struct Case {
        const char* name;
        RectTransform* rect;
        Vector2 screen;
        Vector2 local;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"screen centre is the canvas centre", root, {960, 540}, {0, 0}, true},
        {"pixels off the centre are canvas units", root, {1068, 594}, {108, 54}, true},
        {"a child's local point", Rt(child), {1068, 594}, {8, 4}, true},
        {"next to the child", Rt(child), {1100, 594}, {40, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 local;
        EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(c.rect, c.screen, cam, local));
        EXPECT_NEAR(local.x, c.local.x, 1e-2f);
        EXPECT_NEAR(local.y, c.local.y, 1e-2f);
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(c.rect, c.screen, cam), c.inside);
    }
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, Rt(child)->position());
    EXPECT_NEAR(screen.x, 1060.f, 1e-2f);
    EXPECT_NEAR(screen.y, 590.f, 1e-2f);

    // A world canvas behind the camera is not hit.
    GameObject* behind = GameObject::CreateUI("Behind");
    // The camera sits at the origin and looks along +z, so a negative z is behind it.
    behind->transform()->setPosition(Vector3(0, 0, -5));
    // Non-zero at first, so the check below shows that the miss resets it.
    Vector2 local(3, 3);
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(Rt(behind), {960, 540}, cam, local));
    EXPECT_EQ(local, Vector2(0, 0));
}

TEST_F(ScreenToRect, CameraCanvasTakesClicksUnderOverlays) {
    Camera* cam = MakeCamera();
    engine::Canvas* canvas = MakeCameraCanvas(cam, 10.f);
    auto* button = MakeImage("WorldButton", canvas, {200, 200})->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 1);

    // An overlay canvas ranks above every camera canvas, whatever its sort order.
    engine::Canvas* overlay = MakeCanvas("Overlay", -10);
    MakeImage("Cover", overlay, {50, 50});
    EXPECT_EQ(HitsAt(Centre), (std::vector<std::string>{"Cover", "WorldButton"}));
    // The cover has no click handler, yet as the front hit it keeps the click from the button
    // behind it, and the count stays at 1.
    PointerDriver::Click(Centre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenToRect, CollidersTakePointerEventsThroughAPhysicsRaycaster) {
    Camera* cam = MakeCamera();
    // The raycaster goes on the camera's object; with it, colliders seen by that camera appear in
    // the same result list as canvas images.
    cam->gameObject()->AddComponent<engine::PhysicsRaycaster>();
    auto makeBox = [](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<PointerRecorder>();
        return go;
    };
    makeBox("Near", {0, 0, 5});
    makeBox("Far", {0, 0, 8});
    // Near and Far lie on the ray through the screen centre, Side well to the right of it, so Side
    // is missing from the centre hits.
    makeBox("Side", {3, 0, 5});
    Step();

    EXPECT_EQ(HitsAt(Centre), (std::vector<std::string>{"Near", "Far"}));

    // A camera canvas nearer than the box is hit first; one farther is not in front of it.
    engine::Canvas* canvas = MakeCameraCanvas(cam, 3.f);
    MakeImage("Panel", canvas, {100, 100});
    EXPECT_EQ(HitsAt(Centre), (std::vector<std::string>{"Panel", "Near", "Far"}));
    // Moves the plane from in front of Near to between Near at 5 and Far at 8. The distance takes
    // effect on the hits through the layout call that follows.
    canvas->planeDistance = 6.f;
    canvas->UpdateScreenLayout();
    EXPECT_EQ(HitsAt(Centre), (std::vector<std::string>{"Near", "Panel", "Far"}));
    // Takes the panel away so that only the boxes are left to receive the events below.
    GameObject::DestroyImmediate(canvas->gameObject());

    EventLog::Clear();
    PointerDriver::Click(Centre);
    EXPECT_EQ(EventLog::Joined(), "Near:down Near:enter Near:up Near:click1");

    EventLog::Clear();
    // Projects Side's centre to the screen: 3 / 5 * 540 / tan(30°) is about 561 pixels right of
    // the centre, near x = 1521.
    Vector3 side = cam->WorldToScreenPoint(Vector3(3, 0, 5));
    // The drag takes two moves. The first ends between the boxes, so Near is left and nothing is
    // entered; the second reaches Side. On release the drop comes before the end of the drag, and
    // Near gets no click.
    PointerDriver::Drag(Centre, Vector2(side.x, side.y), 2);
    EXPECT_EQ(EventLog::Joined(), "Near:down Near:exit Near:begin Near:drag Side:enter Near:drag Near:up "
                                  "Side:drop(Near) Near:end");
}

} // namespace
} // namespace lh::test
