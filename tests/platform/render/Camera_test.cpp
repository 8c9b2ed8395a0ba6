// Camera projections (perspective and orthographic), main-camera lookup and headless rendering.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EngineTest;

namespace {

// Tests a camera's conversions between world, view, viewport and screen space, the choice of the
// main camera, and rendering into and reading back from render textures. The tests share a fixture
// that puts one unrotated camera at (0, 1, -10) over a reset screen, so many expected values can
// be worked out by hand. Others come from a second route to the same answer: a newly made camera,
// the matrices, or the ray through the same pixel. Vector comparisons go component by component
// and carry a label, so a failure inside a loop names its case.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public EngineTest {
protected:
    // The screen is global state and some tests resize it, so it is reset before the camera
    // exists; otherwise an aspect left over from another test would leak into this one.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::ResetForTests();
        go = GameObject::Create("Cam");
        // With no rotation the camera looks along +z, so a world point's depth is z + 10 and the
        // view axis runs at x = 0, y = 1.
        go->transform()->setPosition({0, 1, -10});
        cam = go->AddComponent<Camera>();
    }
    GameObject* go = nullptr;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, PerspectiveKnownPoints) {
    // About 5.77, so at z = 0 the view reaches up to y = 6.77, and sideways to 5.77 * 16 / 9 =
    // 10.26.
    const float half = 10.f * std::tan(30.f * Mathf::Deg2Rad); // half height at depth 10, fov 60
    const float aspect = 1920.f / 1080.f;
    EXPECT_NEAR(cam->aspect(), aspect, 1e-5f);
    ExpectNear(cam->WorldToScreenPoint({0, 1, 0}), {960, 540, 10}, 1e-2f, "centre");
    // Screen y grows upward: the top edge is 1080 and the bottom-left corner is (0, 0). The third
    // component stays the depth in world units, not a 0 to 1 value.
    ExpectNear(cam->WorldToScreenPoint({0, 1 + half, 0}), {960, 1080, 10}, 1e-2f, "top edge");
    ExpectNear(cam->WorldToScreenPoint({-half * aspect, 1 - half, 0}), {0, 0, 10}, 1e-2f, "bottom-left");
    ExpectNear(cam->WorldToViewportPoint({half * aspect, 1, 0}), {1, 0.5f, 10}, 1e-4f, "right edge");
}

TEST_F(CameraTest, BehindTheCameraDepthIsNegativeAndXYMirror) {
    Vector3 p = cam->WorldToScreenPoint({1, 1, -20});
    EXPECT_NEAR(p.z, -10.f, 1e-4f);
    // The perspective divide uses the negative depth, which flips the sign: x = 1 at depth -10
    // lands near 866 instead of 1054.
    EXPECT_LT(p.x, 960.f); // right of the axis behind comes out on the left
    // An orthographic projection has no divide by depth, yet the returned z must still tell front
    // from behind.
    cam->orthographic = true;
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 1, -20}).z, -10.f, 1e-4f);
}

// The matrices are kept between projections: every input they are made of must reach the next one.
TEST_F(CameraTest, AProjectionFollowsEveryChangeSinceTheLastOne) {
    GameObject* rig = GameObject::Create("Rig");
    // From here the camera's world pose also depends on the rig, so a later change to the rig
    // alone must reach the projection.
    go->transform()->SetParent(rig->transform(), true);
    const Vector3 point(2, 3, 5);
    // A camera made afresh with the same settings and pose: its first projection is never kept.
    auto fresh = [&] {
        GameObject* other = GameObject::Create("Fresh");
        other->transform()->SetPositionAndRotation(go->transform()->position(), go->transform()->rotation());
        Camera* c = other->AddComponent<Camera>();
        // Just these five settings and the world pose are copied. A new entry in the table below
        // that touches another per-camera input, such as the rect, needs it copied here too, or
        // the two cameras will disagree.
        c->fieldOfView = cam->fieldOfView;
        c->nearClipPlane = cam->nearClipPlane;
        c->farClipPlane = cam->farClipPlane;
        c->orthographic = cam->orthographic;
        c->orthographicSize = cam->orthographicSize;
        const Vector3 p = c->WorldToViewportPoint(point);
        Object::DestroyImmediate(other);
        return p;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up and their order matters: the field of view has to change while the camera
    // is still in perspective, and the orthographic size after the switch, because each has an
    // effect in its own mode alone.
    const Change changes[] = {
        {"the camera moves",
         [&] {
             go->transform()->setLocalPosition({1, 0, -8});
         }},
        {"its parent moves",
         [&] {
             rig->transform()->setPosition({0, 2, 0});
         }},
        {"its parent turns", [&] { rig->transform()->setRotation(Quaternion::Euler(0, 20, 0)); }},
        {"the field of view", [&] { cam->fieldOfView = 40.f; }},
        {"the screen's aspect", [&] { Screen::SetResolution(800, 800); }},
        {"orthographic", [&] { cam->orthographic = true; }},
        {"its size", [&] { cam->orthographicSize = 2.f; }},
    };
    // This first projection fills whatever the camera keeps, so the first change already has an
    // outdated matrix to expose.
    Vector3 before = cam->WorldToViewportPoint(point);
    for (const Change& change : changes) {
        change.apply();
        const Vector3 now = cam->WorldToViewportPoint(point);
        ExpectNear(now, fresh(), 1e-5f, change.what);
        // Guards the table itself: a change with no effect would leave both cameras agreeing and
        // the comparison above would prove nothing.
        EXPECT_FALSE(now.x == before.x && now.y == before.y && now.z == before.z) << change.what << " changed nothing";
        before = now;
    }
    // The clip planes move no viewport point, only the depth range of the projection.
    cam->orthographic = false;
    (void)cam->projectionMatrix();
    // The matrix was asked for just above, so it is already kept when the planes change.
    cam->nearClipPlane = 1.f;
    cam->farClipPlane = 50.f;
    // Compared exactly, since both sides should come from the same inputs.
    EXPECT_TRUE(cam->projectionMatrix() == Matrix4x4::Perspective(cam->fieldOfView, cam->aspect(), 1.f, 50.f));
}

TEST_F(CameraTest, ScreenWorldRayRoundTrips) {
    struct Case {
        bool ortho;
        Vector3 euler;
        Vector3 screen;
    };
    // The screen z is the distance in front of the camera along its forward axis, which is what
    // makes the way back to a world point unique.
    const Case cases[] = {
        {false, {0, 0, 0}, {960, 540, 5}},      {false, {0, 0, 0}, {0, 0, 0.3f}}, {false, {20, 30, 0}, {100, 900, 12}},
        {false, {-10, 200, 15}, {1919, 1, 40}}, {true, {0, 0, 0}, {960, 540, 5}}, {true, {35, -60, 0}, {300, 700, 8}},
        {true, {0, 90, 10}, {1800, 50, 1}},
    };
    for (const Case& c : cases) {
        std::string what = std::string(c.ortho ? "ortho " : "persp ") + std::to_string(c.screen.x) + "," +
                           std::to_string(c.screen.y) + " rot " + std::to_string(c.euler.y);
        // Mode and rotation are both set on every pass, so no case inherits them from the one
        // before.
        cam->orthographic = c.ortho;
        go->transform()->setRotation(Quaternion::Euler(c.euler));
        Vector3 world = cam->ScreenToWorldPoint(c.screen);
        ExpectNear(cam->WorldToScreenPoint(world), c.screen, 2e-2f, what);
        // The point lies on the ray through the same pixel, which starts on the near plane.
        Ray ray = cam->ScreenPointToRay(c.screen);
        // Foot of the perpendicular from the point to the ray. The dot product is a distance along
        // the ray only if the direction has unit length.
        Vector3 onRay = ray.origin() + ray.direction() * Vector3::Dot(world - ray.origin(), ray.direction());
        EXPECT_LT(Vector3::Distance(onRay, world), 1e-3f) << what;
        Vector3 originOnScreen = cam->WorldToScreenPoint(ray.origin());
        // The origin must project to the same pixel at the near plane's depth, so a ray starting
        // at the eye itself would fail here.
        ExpectNear(originOnScreen, {c.screen.x, c.screen.y, cam->nearClipPlane}, 2e-2f, what + " origin");
        // Orthographic rays are all parallel to forward; in perspective the direction differs from
        // pixel to pixel, so there is no such check.
        if (c.ortho) ExpectNear(ray.direction(), go->transform()->forward(), 1e-5f, what + " direction");
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    cam->orthographic = true;
    cam->orthographicSize = 5.f;
    // Size 5 around y = 1 spans -4 to 6, so y = 6 is the top edge, and z = 3 is 13 away from the
    // camera.
    ExpectNear(cam->WorldToViewportPoint({0, 6, 3}), {0.5f, 1.f, 13.f}, 1e-4f, "top edge at any depth");
    // Half the width is 5 * 16 / 9 = 8.89, and depth 2 from z = -10 gives z = -8.
    ExpectNear(cam->ViewportToWorldPoint({0, 0, 2}), {-5.f * 1920.f / 1080.f, -4.f, -8.f}, 1e-3f, "bottom-left");
}

TEST_F(CameraTest, ViewportFollowsTheRectAndTheTargetTexture) {
    // The right half and lower half of the screen: pixels 960 to 1920 across and 0 to 540 up, so
    // the middle of the viewport is (1440, 270).
    cam->rect = Rect(0.5f, 0.f, 0.5f, 0.5f);
    EXPECT_NEAR(cam->aspect(), 960.f / 540.f, 1e-5f);
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.5f, 1}), {1440, 270, 1}, 1e-3f, "rect");
    ExpectNear(cam->ScreenToViewportPoint({960, 0, 1}), {0, 0, 1}, 1e-5f, "rect origin");
    cam->rect = Rect(0, 0, 1, 1);
    cam->setTargetTexture(std::make_shared<RenderTexture>(256, 128));
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_NEAR(cam->aspect(), 2.f, 1e-6f);
    // An aspect set by hand wins over the computed one until ResetAspect, which then works it out
    // from the current target, here the resized screen.
    cam->setAspect(1.f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
    Screen::SetResolution(800, 600);
    cam->setTargetTexture(nullptr);
    cam->ResetAspect();
    EXPECT_NEAR(cam->aspect(), 800.f / 600.f, 1e-6f);
}

TEST_F(CameraTest, MatricesMatchThePointConversions) {
    go->transform()->setRotation(Quaternion::Euler(10, 20, 0));
    Vector3 p{2, 3, 4};
    // View space looks down -z, hence the minus sign when the depth is compared below. Clip
    // coordinates run from -1 to 1 and are mapped to the viewport's 0 to 1.
    Vector3 view = cam->worldToCameraMatrix().MultiplyPoint(p);
    Vector3 clip = cam->projectionMatrix().MultiplyPoint(view);
    Vector3 vp = cam->WorldToViewportPoint(p);
    EXPECT_NEAR((clip.x + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((clip.y + 1) / 2, vp.y, 1e-4f);
    EXPECT_NEAR(-view.z, vp.z, 1e-4f);
    ExpectNear(cam->cameraToWorldMatrix().MultiplyPoint(view), p, 1e-4f, "inverse");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // The fixture's camera is enabled but not yet tagged, so it does not count as main.
    EXPECT_EQ(Camera::main(), nullptr);
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->gameObject()->setTag("MainCamera");
    // Tagged after the other camera yet still chosen: the order of tagging does not decide.
    go->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    EXPECT_EQ(Camera::main(), other);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    cam->setEnabled(true);
    // An inactive object takes its camera out of the list just as a disabled component does.
    other->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{cam});
    // Leaves no candidate, as the other camera is still inactive. Both go and cam dangle from here
    // on.
    Object::DestroyImmediate(go);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, RenderFillsTheTargetWithTheClearColourThenTheCallback) {
    auto rt = std::make_shared<RenderTexture>(8, 4);
    cam->setTargetTexture(rt);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    Camera* seen = nullptr;
    cam->renderCallback = [&](Camera& c, Texture2D& tex) {
        // Camera::current() is set just while the callback runs; it is null again once Render
        // returns.
        seen = Camera::current();
        EXPECT_EQ(&c, cam);
        tex.SetPixel(1, 1, Color32(0, 0, 255, 255));
    };
    cam->Render();
    EXPECT_EQ(seen, cam);
    EXPECT_EQ(Camera::current(), nullptr);
    EXPECT_EQ(rt->colorBuffer().GetPixel(0, 0), Color32(255, 0, 0, 255));
    // Blue over the red clear shows that the callback draws after the clear, not before it.
    EXPECT_EQ(rt->colorBuffer().GetPixel(1, 1), Color32(0, 0, 255, 255));
    EXPECT_EQ(rt->colorBuffer().EncodeToPNG().empty(), false);
    // Depth-only keeps the old pixels.
    cam->clearFlags = CameraClearFlags::Depth;
    cam->renderCallback = nullptr;
    // Green would show up at (0, 0) if this second render cleared the colour after all.
    cam->backgroundColor = Color::green();
    cam->Render();
    EXPECT_EQ(rt->colorBuffer().GetPixel(0, 0), Color32(255, 0, 0, 255));
    EXPECT_EQ(cam->renderCount(), 2);
}

} // namespace

namespace {

using namespace engine;

// A read-back copies the active render texture's block, clipped to both textures, into an RGB24
// texture; with no render texture active nothing is read.
TEST_F(CameraTest, ReadPixelsCopiesFromTheActiveRenderTexture) {
    auto rt = std::make_shared<RenderTexture>(4, 3);
    // Each pixel encodes its own position, red = 10 * x and green = 10 * y, so a copied colour
    // tells where it was read from.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) rt->colorBuffer().SetPixel(x, y, Color32(x * 10, y * 10, 7, 128));
    Texture2D picture(4, 3, TextureFormat::RGB24);

    LogCapture cap;
    picture.ReadPixels(Rect(0, 0, 4, 3), 0, 0);
    EXPECT_EQ(cap.Count(LogType::Error), 1);
    EXPECT_EQ(picture.GetPixel(2, 1), Color32(0, 0, 0, 255));

    // Passed as a raw pointer, so rt has to outlive its time as the active texture; the reset at
    // the end comes before rt goes out of scope.
    RenderTexture::setActive(rt.get());
    picture.ReadPixels(Rect(0, 0, 4, 3), 0, 0);
    EXPECT_EQ(picture.GetPixel(3, 2), Color32(30, 20, 7, 255)); // alpha dropped by RGB24
    EXPECT_EQ(picture.GetPixel(0, 0), Color32(0, 0, 7, 255));

    Texture2D offset(4, 3, TextureFormat::RGB24);
    // Source (2, 1) goes to (1, 0) and source (3, 2) to (2, 1). Target (3, 0) would need source x
    // = 4, past the width, and (0, 0) lies left of the block, so both stay black.
    offset.ReadPixels(Rect(2, 1, 5, 5), 1, 0); // runs past both textures: the rest is skipped
    EXPECT_EQ(offset.GetPixel(1, 0), Color32(20, 10, 7, 255));
    EXPECT_EQ(offset.GetPixel(2, 1), Color32(30, 20, 7, 255));
    EXPECT_EQ(offset.GetPixel(3, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(offset.GetPixel(0, 0), Color32(0, 0, 0, 255));
    RenderTexture::setActive(nullptr);
}

} // namespace
