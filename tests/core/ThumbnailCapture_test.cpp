// The camera thumbnail: a picture taken, stored and shown again, and replaced by the next one.
#include "core/ThumbnailCapture.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

// Drives the thumbnail screen with a fake camera whose render callback paints a pattern computed
// from the pixel position and the fixture's shade. Red carries x plus shade, green carries y and
// blue carries shade, so one pixel is enough to tell which capture is showing. MakeScreen builds a
// new screen over the same data directory, which lets a second screen show what the first one
// stored.
class Thumbnail : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before a test can build a screen, so that stored pictures land in this test's own
        // directory.
        engine::Application::SetPersistentDataPath(data.str());
    }

    ThumbnailCapture* MakeScreen() {
        auto* go = engine::GameObject::Create("Thumbnail");
        auto* capture = go->AddComponent<ThumbnailCapture>();
        capture->Target = engine::GameObject::Create("Image", go->transform())->AddComponent<engine::Image>();
        capture->Target->sprite = designed;
        capture->CaptureButton = engine::GameObject::Create("Button", go->transform())->AddComponent<engine::Button>();
        auto* cameraObject = engine::GameObject::Create("Camera", go->transform());
        capture->CaptureCamera = cameraObject->AddComponent<engine::Camera>();
        // The lambda reads shade when the camera renders, not when the screen is made, so a test
        // changes the next picture just by assigning shade.
        capture->CaptureCamera->renderCallback = [this](engine::Camera&, engine::Texture2D& target) {
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x)
                    target.SetPixel(x, y, engine::Color32((x + shade) & 0xFF, y, shade, 255));
        };
        // Starts inactive; the capture test expects it to be inactive again after a press.
        cameraObject->SetActive(false);
        return capture;
    }

    lh::test::TempDir data;
    std::shared_ptr<engine::Sprite> designed = std::make_shared<engine::Sprite>("designed");
    int shade = 10;
};

TEST_F(Thumbnail, WithoutAStoredPictureTheImageKeepsItsOwn) {
    ThumbnailCapture* screen = MakeScreen();
    Step();
    EXPECT_EQ(screen->Target->sprite, designed);
    EXPECT_TRUE(log.Contains(ThumbnailCapture::ThumbnailStartLog));
}

TEST_F(Thumbnail, ACaptureRoundTripsItsPatternAndTheNextReplacesIt) {
    ThumbnailCapture* screen = MakeScreen();
    Step();
    screen->CaptureButton->Press();
    EXPECT_TRUE(log.Contains(ThumbnailCapture::ThumbnailCaptureLog));
    ASSERT_NE(screen->Target->sprite, designed);
    const engine::Texture2D& first = *screen->Target->sprite->texture;
    EXPECT_EQ(first.width(), 256);
    // Pixel (100, 200) with shade 10: red 100 + 10 = 110, green 200, blue 10.
    EXPECT_EQ(first.GetPixel(100, 200), engine::Color32(110, 200, 10, 255));
    EXPECT_FALSE(screen->CaptureCamera->gameObject()->activeSelf());

    shade = 99;
    screen->CaptureButton->Press();
    EXPECT_EQ(screen->Target->sprite->texture->GetPixel(100, 200), engine::Color32(199, 200, 99, 255));

    // What the file holds is the second picture alone, and the next screen shows it.
    ThumbnailCapture* again = MakeScreen();
    Step();
    EXPECT_EQ(again->Target->sprite->texture->GetPixel(0, 0), engine::Color32(99, 0, 99, 255));
    const auto bytes = engine::File::ReadAllBytes(ThumbnailCapture::FilePath());
    ASSERT_TRUE(bytes);
    // The size here is a placeholder: reading pixel (5, 5) below relies on LoadImage giving the
    // texture the picture's own size. Red there is 5 + 99 = 104.
    engine::Texture2D stored(1, 1);
    ASSERT_TRUE(stored.LoadImage(*bytes));
    EXPECT_EQ(stored.GetPixel(5, 5), engine::Color32(104, 5, 99, 255));
}

} // namespace
