// The texture blinker: seeded blink timing on the renderer's own material, and textures handed
// over before and after it starts.
#include "tests/support/EngineTest.h"

#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"
#include "scene_components/effects/TextureBlinker.h"

#include <memory>
#include <vector>

namespace {

using engine::Texture2D;
using lh::TextureBlinker;

// The fixture puts one renderer and one blinker on a single object and drives them by stepping
// frames. SetUp runs no frame, so a test can still change fields or call SetTextures before the
// blinker starts on its first Step.
class TextureBlinkerTest : public lh::test::EngineTest {
protected:
    // A power of two is exact in binary, so summed frame times carry no rounding: 0.25 s is 16
    // frames, 3 s is 192 and 5 s is 320.
    static constexpr float kDt = 1.f / 64.f;
    static constexpr int kSeed = 1234;

    void SetUp() override {
        EngineTest::SetUp();
        auto* face = engine::GameObject::Create("Face");
        renderer = face->AddComponent<engine::MeshRenderer>();
        asset = std::make_shared<engine::Material>("Standard");
        asset->setMainTexture(open);
        renderer->setSharedMaterial(asset);
        blinker = face->AddComponent<TextureBlinker>();
        blinker->targetRenderer = renderer;
        blinker->blinkDuration = 0.25f;
        blinker->minInterval = 3.f;
        blinker->blinkTexture = blink;
    }

    // Reads the renderer's own material, because the blinks show there and not on asset.
    std::shared_ptr<engine::Texture> Shown() { return renderer->material()->mainTexture(); }

    // Steps until the shown texture changes; the number of frames it took, or -1.
    int FramesUntilSwap(int limit = 1000) {
        // Textures are compared by pointer, so a swap to the same texture goes unnoticed.
        auto before = Shown();
        for (int i = 1; i <= limit; ++i) {
            Step(1, kDt);
            if (Shown() != before) return i;
        }
        // A caller's ASSERT_GT with 0 turns this into a failure. The default limit of 1000 frames
        // is about 15.6 s, three times the longest interval.
        return -1;
    }

    static std::shared_ptr<Texture2D> Tex() { return std::make_shared<Texture2D>(1, 1); }

    std::shared_ptr<Texture2D> open = Tex(), blink = Tex();
    std::shared_ptr<engine::Material> asset;
    engine::MeshRenderer* renderer = nullptr;
    TextureBlinker* blinker = nullptr;
};

TEST_F(TextureBlinkerTest, BlinksAtSeededIntervalsOnItsOwnMaterial) {
    // The intervals the seeded generator will give: 3 s plus up to the default 2 s range.
    engine::Random::InitState(kSeed);
    std::vector<float> intervals;
    for (int i = 0; i < 4; ++i) intervals.push_back(3.f + engine::Random::value() * 2.f);
    // Seeded again because the loop above used up four draws. The blinker must now take the same
    // values in the same order, one for each open interval; a draw of 0.5 would give 3 + 0.5 * 2 =
    // 4 s, or 256 frames.
    engine::Random::InitState(kSeed);

    for (float interval : intervals) {
        ASSERT_GE(interval, 3.f);
        ASSERT_LE(interval, 5.f);
        const int openFrames = FramesUntilSwap();
        // A swap can fall only on a frame, hence the tolerance of one frame.
        EXPECT_NEAR(openFrames * kDt, interval, kDt) << "eyes open for the drawn interval";
        EXPECT_EQ(Shown(), blink);
        const int blinkFrames = FramesUntilSwap();
        EXPECT_NEAR(blinkFrames * kDt, 0.25f, kDt) << "the blink lasts blinkDuration";
        EXPECT_EQ(Shown(), open);
    }
    EXPECT_EQ(blinker->blinkMaterial, renderer->material());
    EXPECT_NE(renderer->material(), asset);
    EXPECT_EQ(asset->mainTexture(), open) << "the shared material never blinks";
}

TEST_F(TextureBlinkerTest, StartTakesTheOpenTextureFromTheMaterial) {
    blinker->openTexture = Tex(); // a serialized value is replaced
    Step(1, kDt);
    EXPECT_EQ(blinker->openTexture, open);
}

TEST_F(TextureBlinkerTest, TexturesHandedOverBeforeStartAreKept) {
    auto open2 = Tex(), blink2 = Tex();
    blinker->SetTextures(open2, blink2);
    Step(1, kDt);
    EXPECT_EQ(blinker->openTexture, open2);
    EXPECT_EQ(blinker->blinkTexture, blink2);
    // The material still shows the old face, so the first swap puts the new face on, then it blinks.
    ASSERT_GT(FramesUntilSwap(), 0);
    EXPECT_EQ(Shown(), open2);
    ASSERT_GT(FramesUntilSwap(), 0);
    EXPECT_EQ(Shown(), blink2);
    ASSERT_GT(FramesUntilSwap(), 0);
    EXPECT_EQ(Shown(), open2);
}

TEST_F(TextureBlinkerTest, NewTexturesWhileOpenShowAtTheNextSwapWithoutABlink) {
    Step(1, kDt);
    auto open2 = Tex(), blink2 = Tex();
    const float timerBefore = blinker->timer;
    blinker->SetTextures(open2, blink2);
    EXPECT_EQ(blinker->timer, timerBefore);
    EXPECT_EQ(Shown(), open) << "the old face stays until the timer runs out";
    const int frames = FramesUntilSwap();
    EXPECT_NEAR(frames * kDt, timerBefore, kDt);
    EXPECT_EQ(Shown(), open2);
    // A blink would leave about 0.25 on the timer, far below this bound.
    EXPECT_GE(blinker->timer, 3.f - kDt) << "a new interval starts, not a blink";
    ASSERT_GT(FramesUntilSwap(), 0);
    EXPECT_EQ(Shown(), blink2);
}

TEST_F(TextureBlinkerTest, NewTexturesDuringABlinkEndItWithTheNewFace) {
    ASSERT_GT(FramesUntilSwap(), 0);
    ASSERT_EQ(Shown(), blink);
    auto open2 = Tex(), blink2 = Tex();
    blinker->SetTextures(open2, blink2);
    // The textures changed in the very frame the blink began, so the whole 0.25 s, 16 frames, is
    // still to run.
    const int frames = FramesUntilSwap();
    EXPECT_NEAR(frames * kDt, 0.25f, kDt);
    EXPECT_EQ(Shown(), open2);
}

TEST_F(TextureBlinkerTest, WithoutARendererItWarnsAndStaysIdle) {
    blinker->targetRenderer = nullptr;
    Step(1, kDt);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "TextureBlinker has no renderer"));
    // 600 frames are 9.375 s, more than the longest interval of 5 s, so a running blinker would
    // have swapped by now.
    Step(600, kDt);
    EXPECT_EQ(asset->mainTexture(), open);
    EXPECT_EQ(blinker->blinkMaterial, nullptr);
}

} // namespace
