// The mini-games' shared helpers: conversions, centroid, side test, rectangle resize, colour texts.
#include "minigames/GameHelpers.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using lh::GameHelpers;
using lh::MathHelpers;

class Helpers : public lh::test::EngineTest {};

TEST_F(Helpers, ConversionsAndSmallMaths) {
    struct StarCase {
        int in, stored, read;
    };
    // 0 to 3 pass through unchanged. For the values outside, 4 and -1, ToStarCount gives -1 and
    // StarsFromInt gives 0.
    for (StarCase c :
         {StarCase{0, 0, 0}, StarCase{1, 1, 1}, StarCase{3, 3, 3}, StarCase{4, -1, 0}, StarCase{-1, -1, 0}}) {
        EXPECT_EQ(GameHelpers::ToStarCount(c.in), c.stored) << c.in;
        EXPECT_EQ(GameHelpers::StarsFromInt(c.in), c.read) << c.in;
    }
    EXPECT_EQ(GameHelpers::TwoDigits(7), std::string(GameHelpers::TwoDigitsLead) + "7");
    EXPECT_EQ(GameHelpers::TwoDigits(12), "12");
    EXPECT_TRUE(GameHelpers::IntToBool(1));
    // Unlike the language's own conversion, 2 does not count as true.
    EXPECT_FALSE(GameHelpers::IntToBool(2));

    // The z values are dropped: (0 + 2) / 2 = 1 and (0 + 4) / 2 = 2. An empty list gives zero
    // instead of a division by its size.
    EXPECT_EQ(GameHelpers::GetCentroid({{0, 0, 9}, {2, 4, 9}}), Vector2(1, 2));
    EXPECT_EQ(GameHelpers::GetCentroid({}), Vector2::zero());

    // The results follow the sign of a.x * b.y - a.y * b.x: 1, then -1. Parallel vectors give 0
    // there, which counts as side 1.
    EXPECT_EQ(MathHelpers::Side({1, 0}, {0, 1}), 1);
    EXPECT_EQ(MathHelpers::Side({1, 0}, {0, -1}), -1);
    EXPECT_EQ(MathHelpers::Side({1, 0}, {2, 0}), 1); // parallel
    // The last argument is the input. Both results lie on a line from 0.5 * 2 = 1 at input 0 to 2
    // at input 10, so 5 gives 1.5 and 20 runs on to 3. The falling form starts at 2.
    EXPECT_FLOAT_EQ(MathHelpers::RemapRising(0, 10, 0.5f, 2, 5), 1.5f);
    EXPECT_FLOAT_EQ(MathHelpers::RemapRising(0, 10, 0.5f, 2, 20), 3.f); // not clamped
    EXPECT_FLOAT_EQ(MathHelpers::RemapFalling(0, 10, 0.5f, 2, 0), 2.f);
    EXPECT_EQ(MathHelpers::ParseIntList("3,x,-4"), (std::vector<int>{3, -4}));
    // The one warning is for the "x", which is skipped; the out-of-range star counts above log no
    // warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

TEST_F(Helpers, TheStarBarColoursAreOverTwoFiftyFive) {
    EXPECT_FLOAT_EQ(GameHelpers::Yellow.g, 235.f / 255.f);
    EXPECT_FLOAT_EQ(GameHelpers::Yellow.b, 4.f / 255.f);
    EXPECT_FLOAT_EQ(GameHelpers::LightGreen.r, 181.f / 255.f);
}

TEST_F(Helpers, SetSizeKeepsThePivotsPosition) {
    auto* parent = engine::GameObject::CreateUI("Parent");
    parent->GetComponent<engine::RectTransform>()->setSizeDelta({400, 400});
    auto* rect = engine::GameObject::CreateUI("Panel", parent->transform())->GetComponent<engine::RectTransform>();
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({1, 1});
    // Off centre in both directions, so a resize about the middle would show. The offsets make the
    // panel 360 by 340; going to 100 by 50 has to move the left edge by 0.25 * 260 = 65 to keep
    // the pivot in place.
    rect->setPivot({0.25f, 0.75f});
    rect->setOffsetMin({10, 20});
    rect->setOffsetMax({-30, -40});
    const Vector3 pivotBefore = rect->position();
    GameHelpers::SetSize(rect, {100, 50});
    EXPECT_FLOAT_EQ(rect->rect().width, 100.f);
    EXPECT_FLOAT_EQ(rect->rect().height, 50.f);
    EXPECT_EQ(rect->position(), pivotBefore);
}

TEST_F(Helpers, BadColourTextsReadAsTheZeroColourWithOneLineEach) {
    for (const char* text : {"0.5,0.5,0.5", "orange"}) {
        log.Clear();
        EXPECT_EQ(GameHelpers::ParseColor(text), Color(0, 0, 0, 0)) << text;
        EXPECT_EQ(log.Entries().size(), 1u) << text;
    }
    log.Clear();
    // An empty text gives the same colour as a bad one but logs nothing.
    EXPECT_EQ(GameHelpers::ParseColor(""), Color(0, 0, 0, 0));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(GameHelpers::ParseColor("0.25,0.5,1,0.75"), Color(0.25f, 0.5f, 1.f, 0.75f));
}

TEST_F(Helpers, PlayClipAtMakesASoundObjectThatGoesWithTheClip) {
    auto clip = engine::AudioClip::Create("Pop", 0.5f);
    // No volume or no clip means no object, so callers have to expect null.
    EXPECT_EQ(GameHelpers::PlayClipAt(clip.get(), {1, 2, 3}, 0.f), nullptr);
    EXPECT_EQ(GameHelpers::PlayClipAt(nullptr, {1, 2, 3}, 1.f), nullptr);
    // The Ref reads as false once the object is destroyed, which is how the end of this test sees
    // it go.
    engine::Ref<engine::GameObject> holder = GameHelpers::PlayClipAt(clip.get(), {1, 2, 3}, 0.8f);
    ASSERT_TRUE(holder);
    auto* source = holder->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_EQ(holder->transform()->position(), Vector3(1, 2, 3));
    // 20 frames of 0.02 s make 0.4 s, less than the clip's 0.5 s; 20 more make 0.8 s.
    Step(20, 0.02f);
    EXPECT_TRUE(holder);
    Step(20, 0.02f);
    EXPECT_FALSE(holder);
}

} // namespace
