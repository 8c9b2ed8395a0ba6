// The UI capture camera: its texture and hidden camera, when it renders, and the globals it
// publishes around the capture camera's and the canvas camera's renders.
#include "tests/scene_components/ui_capture/CaptureFixture.h"

#include <cmath>
#include <vector>

#include "platform/math/Color32.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Screen.h"

namespace lh::test {
namespace {

using engine::Camera;
using engine::Shader;

// Checks when the capture component renders the mirrors through its hidden camera, what it renders
// into, and which shader globals it publishes. A mirror registers with the capture when it is
// activated, which makes a render due; the next Step performs it and clears the dirty flag. The
// texture is created for the first render and kept until it is released. The tests follow this
// through the hidden camera's render count, the dirty flag and the global shader values.
class CaptureCamera : public CaptureTest {
protected:
    static float MinDepth() { return Shader::GetGlobalFloat(UICaptureCamera::captureMinDepthProperty); }
    static float MaxDepth() { return Shader::GetGlobalFloat(UICaptureCamera::captureMaxDepthProperty); }
    // Zero before the hidden camera exists. The count belongs to the camera, so it starts again at
    // zero when that camera is rebuilt.
    int Renders() const { return capture->captureCamera ? capture->captureCamera->renderCount() : 0; }
    UIMeshMirror* Mirror(const std::string& name, float z) {
        auto* go = Element(name, {40.f, 20.f}, {0.f, 0.f, z});
        // Inactive while the source is chosen; otherwise the mirror would wake with its default
        // source, which needs an Image on the element.
        go->SetActive(false);
        auto* mirror = go->AddComponent<UIMeshMirror>();
        mirror->sourceKind = MirrorSource::Texture;
        go->SetActive(true);
        return mirror;
    }
};

TEST_F(CaptureCamera, WithoutMirrorsTheDepthRangeIsInfinityToItsOwnZ) {
    Step();
    ASSERT_EQ(Renders(), 1);
    // With no mirror to narrow it, the minimum stays at infinity, while the maximum falls back to
    // the canvas's own z of 5.
    EXPECT_TRUE(std::isinf(MinDepth()) && MinDepth() > 0.f);
    EXPECT_FLOAT_EQ(MaxDepth(), 5.f);
    // The vector holds the lower left corner and then the size, in canvas units: -400 / 2 = -200
    // and -200 / 2 = -100.
    const engine::Vector4 rect = Shader::GetGlobalVector(UICaptureCamera::captureRectProperty);
    EXPECT_FLOAT_EQ(rect.x, -200.f);
    EXPECT_FLOAT_EQ(rect.y, -100.f);
    EXPECT_FLOAT_EQ(rect.z, 400.f);
    EXPECT_FLOAT_EQ(rect.w, 200.f);
}

TEST_F(CaptureCamera, MirrorsSortByDepthAndSpanTheRange) {
    // Canvas at z 5: the mirrors sit at 3, 7 and 7 (the later of two equals stays behind).
    UIMeshMirror* near = Mirror("Near", -2.f);
    UIMeshMirror* farA = Mirror("FarA", 2.f);
    UIMeshMirror* farB = Mirror("FarB", 2.f);
    ASSERT_EQ(capture->mirrors.size(), 3u);
    // The list runs from the greatest z to the least, although Near was registered first. FarA and
    // FarB tie and keep their order of registration.
    EXPECT_EQ(capture->mirrors[0], engine::Ref<UIMeshMirror>(farA));
    EXPECT_EQ(capture->mirrors[1], engine::Ref<UIMeshMirror>(farB));
    EXPECT_EQ(capture->mirrors[2], engine::Ref<UIMeshMirror>(near));
    Step();
    EXPECT_FLOAT_EQ(MinDepth(), 3.f);
    EXPECT_FLOAT_EQ(MaxDepth(), 7.f);
}

TEST_F(CaptureCamera, RegistrationMarksDirtyOnlyWhenTheListChanges) {
    UIMeshMirror* mirror = Mirror("Element", 0.f);
    // Renders once and so clears the flag that the mirror's own registration raised; the checks
    // below need it down.
    Step();
    ASSERT_FALSE(capture->IsDirty());
    capture->Register(mirror);
    EXPECT_EQ(capture->mirrors.size(), 1u);
    EXPECT_FALSE(capture->IsDirty()) << "a mirror already listed changes nothing";
    capture->Register(nullptr);
    EXPECT_FALSE(capture->IsDirty());

    capture->Unregister(mirror);
    EXPECT_TRUE(capture->mirrors.empty());
    // With an argument, IsDirty sets the flag instead of reading it.
    capture->IsDirty(false);
    capture->Unregister(mirror);
    EXPECT_TRUE(capture->IsDirty()) << "unregistering an absent mirror still asks for a render";
}

TEST_F(CaptureCamera, AResizeRendersOnceMoreButKeepsTheTextureSize) {
    Step();
    ASSERT_EQ(Renders(), 1);
    auto texture = capture->CaptureTexture();
    // The new resolution makes one render due but leaves the texture alone; the three further
    // Steps show that the request is not repeated.
    engine::Screen::SetResolution(1280, 720);
    Step();
    EXPECT_EQ(Renders(), 2);
    Step(3);
    EXPECT_EQ(Renders(), 2);
    EXPECT_EQ(capture->CaptureTexture(), texture);
    EXPECT_EQ(texture->width(), 1920);
    EXPECT_EQ(texture->height(), 1080);

    capture->ReleaseTexture();
    // Releasing ends the texture itself, even though this test still holds a shared pointer to it.
    EXPECT_FALSE(texture->IsAlive());
    Step();
    EXPECT_EQ(capture->CaptureTexture()->width(), 1280) << "a released texture is made anew at the new size";
}

TEST_F(CaptureCamera, TextureSidesRoundHalvesToEven) {
    struct Case {
        int width, height;
        float scale;
        int expectedWidth, expectedHeight;
    };
    // 1921 * 0.5 = 960.5 goes down to 960, while 1923 * 0.5 = 961.5 goes up to 962. Rounding
    // halves upward would give 961 for the first.
    for (const Case& c : {Case{1920, 1080, 0.5f, 960, 540}, Case{1921, 1081, 0.5f, 960, 540},
                          Case{1923, 1083, 0.5f, 962, 542}, Case{800, 600, 1.f, 800, 600}}) {
        engine::Screen::SetResolution(c.width, c.height);
        capture->resolutionScale = c.scale;
        // An existing texture keeps its size, so each case has to drop the previous one before its
        // Step.
        capture->ReleaseTexture();
        Step();
        ASSERT_TRUE(capture->CaptureTexture());
        EXPECT_EQ(capture->CaptureTexture()->width(), c.expectedWidth) << c.width;
        EXPECT_EQ(capture->CaptureTexture()->height(), c.expectedHeight) << c.height;
    }
}

TEST_F(CaptureCamera, TheHiddenCameraRendersOnlyTheCaptureLayerIntoTransparentRed) {
    Step();
    const std::shared_ptr<engine::RenderTexture> texture = capture->CaptureTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->depth(), 16);
    EXPECT_EQ(texture->format(), engine::RenderTextureFormat::ARGB32);
    EXPECT_EQ(texture->name(), UICaptureCamera::CaptureTextureName);
    // No mirror is drawn here, so an arbitrary pixel shows the clear colour: full red with zero
    // alpha.
    EXPECT_EQ(texture->colorBuffer().GetPixel(17, 33), engine::Color32(255, 0, 0, 0));

    Camera* cam = capture->captureCamera.get();
    ASSERT_TRUE(cam);
    EXPECT_FALSE(cam->enabled()) << "enabled only inside RenderCapture";
    EXPECT_EQ(cam->cullingMask, engine::LayerMask::Bit(CaptureLayer));
    EXPECT_EQ(cam->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.f) << "copied from the canvas camera";
    EXPECT_EQ(cam->targetTexture(), texture);
    engine::GameObject* holder = cam->gameObject();
    EXPECT_EQ(holder->hideFlags, engine::HideFlags::HideAndDontSave);
    EXPECT_EQ(holder->layer(), CaptureLayer);
    EXPECT_EQ(holder->transform()->parent(), worldCamera->transform());
    EXPECT_EQ(holder->transform()->localPosition(), engine::Vector3::zero());
    // The render must leave no render target active, or later drawing would go into the capture
    // texture.
    EXPECT_EQ(engine::RenderTexture::active(), nullptr);

    // A layer beyond 31 is taken modulo 32 for the mask.
    capture->captureLayer = 33;
    // After the release the next Step sets the capture up again and picks up the new layer: 33
    // modulo 32 is 1, so the mask is 2.
    capture->ReleaseTexture();
    EXPECT_FALSE(texture->IsAlive());
    Step();
    EXPECT_EQ(capture->captureCamera->cullingMask, 1 << 1);

    // Held here so that IsAlive can still be asked once the component is gone.
    const std::shared_ptr<engine::RenderTexture> last = capture->CaptureTexture();
    // The hidden camera is a child of the world camera, not of the canvas, so it does not vanish
    // with the canvas through the hierarchy; the component has to remove it. Destroy takes effect
    // during the Step.
    engine::Object::Destroy(capture->gameObject());
    Step();
    EXPECT_FALSE(last->IsAlive());
    EXPECT_EQ(engine::GameObject::Find(std::string(UICaptureCamera::CaptureCameraName)), nullptr);
}

TEST_F(CaptureCamera, TheTextureGlobalIsSetOnlyBeforeTheCanvasCameraRenders) {
    struct Seen {
        bool enabled;
        bool texture;
        float minDepth;
    };
    std::vector<Seen> captureRenders;
    // Added after the component's handler, so it sees what that handler published.
    Camera::onPreRender().Add([&](Camera* cam) {
        // Other cameras also raise this event, so the record is limited to the hidden camera's
        // renders.
        if (cam == capture->captureCamera.get())
            captureRenders.push_back({cam->enabled(),
                                      Shader::GetGlobalTexture(UICaptureCamera::captureTextureProperty) != nullptr,
                                      MinDepth()});
    });
    Step();
    ASSERT_EQ(captureRenders.size(), 1u);
    EXPECT_TRUE(captureRenders[0].enabled);
    EXPECT_FALSE(captureRenders[0].texture) << "the capture camera's own render publishes depths and rect only";
    EXPECT_TRUE(std::isinf(captureRenders[0].minDepth));

    // Rendering the canvas camera by hand, without a Step, isolates its handler: the texture
    // global appears now, and the recorded count must not grow.
    worldCamera->Render();
    EXPECT_EQ(Shader::GetGlobalTexture(UICaptureCamera::captureTextureProperty), capture->CaptureTexture());
    EXPECT_EQ(captureRenders.size(), 1u) << "the canvas camera's render does not render the capture";
}

TEST_F(CaptureCamera, WithoutAWorldCameraItLogsOnceAndRendersOnceOneIsSet) {
    canvas->worldCamera = nullptr;
    Step(5);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, UICaptureCamera::NoWorldCameraError));
    EXPECT_FALSE(capture->CaptureTexture());
    EXPECT_TRUE(capture->IsDirty()) << "the render stays due";
    capture->PublishGlobals(); // as if a camera rendered: nothing to publish from, no crash
    capture->OnCameraPreRender(worldCamera);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);

    canvas->worldCamera = worldCamera;
    // No SetDirty is needed, because the render that failed earlier is still due.
    Step();
    ASSERT_TRUE(capture->CaptureTexture());
    EXPECT_EQ(Renders(), 1);
    EXPECT_FALSE(capture->IsDirty());

    // After a success the error is news again.
    canvas->worldCamera = nullptr;
    // Dropping the texture makes a render due again. It fails in each of the three Steps but adds
    // one error, making two in total.
    capture->ReleaseTexture();
    Step(3);
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST_F(CaptureCamera, ACaptureCameraLostWithItsWorldCameraIsBuiltAgain) {
    Step();
    auto* second = engine::GameObject::Create("Second Camera")->AddComponent<Camera>();
    // The hidden camera hangs under the world camera and is destroyed along with it, so the
    // component's reference turns empty.
    engine::Object::DestroyImmediate(worldCamera->gameObject());
    EXPECT_FALSE(capture->captureCamera);
    canvas->worldCamera = second;
    capture->SetDirty();
    Step();
    ASSERT_TRUE(capture->captureCamera);
    EXPECT_EQ(capture->captureCamera->transform()->parent(), second->transform());
    // One, not two: the count is read from the new camera, which has rendered once.
    EXPECT_EQ(Renders(), 1);
}

TEST_F(CaptureCamera, DisabledItNoLongerListensToCameraRenders) {
    Step();
    capture->setEnabled(false);
    // Wipes what the earlier Step published, so a texture global that is still null after the
    // render shows that no handler ran.
    Shader::ResetGlobals();
    worldCamera->Render();
    EXPECT_EQ(Shader::GetGlobalTexture(UICaptureCamera::captureTextureProperty), nullptr);
    capture->setEnabled(true);
    // No Step comes between enabling and this render, so the handler must be listening again as
    // soon as the component is enabled.
    worldCamera->Render();
    EXPECT_NE(Shader::GetGlobalTexture(UICaptureCamera::captureTextureProperty), nullptr);
}

} // namespace
} // namespace lh::test
