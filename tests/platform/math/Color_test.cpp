// Color and Color32: the engine's byte conversions, tolerant equality and HSV round trips.
#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Color;
using engine::Color32;

namespace {

// The product of channel and 255 is rounded, so 0.5 gives 127.5 and then the even neighbour 128.
// NaN has to come out as 0, which a clamp delivers only if its comparisons send an unordered value
// to the low end.
TEST(Color, ToBytesClampsScalesAndRoundsHalfToEven) {
    const struct {
        float channel;
        uint8_t byte;
    } cases[] = {
        {0.0f, 0},   {1.0f, 255}, {2.0f, 255},        {-1.0f, 0},
        {0.5f, 128}, {0.2f, 51},  {1.0f / 255.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        Color32 bytes = Color(c.channel, 0, 0, 1);
        EXPECT_EQ(bytes.r, c.byte);
        EXPECT_EQ(bytes.a, 255);
    }
}

// Exact comparison works here because the expected values come from the same single float
// division.
TEST(Color, FromBytesDividesBy255) {
    Color c = Color32(255, 51, 0, 128);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 51.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 128.0f / 255.0f);
    // Bytes survive the round trip.
    for (int value = 0; value < 256; ++value) {
        auto byte = static_cast<uint8_t>(value);
        EXPECT_EQ(Color32(Color(Color32(byte, byte, byte, byte))).g, byte);
    }
}

// With one channel differing, 0.000005 still counts as equal and 0.00002 doesn't, so the limit for
// == lies between them. Equals has no such tolerance and rejects the first pair.
TEST(Color, EqualityToleratesFloatNoiseOnly) {
    EXPECT_TRUE(Color(0.5f, 0.5f, 0.5f) == Color(0.500005f, 0.5f, 0.5f));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f) == Color(0.50002f, 0.5f, 0.5f));
    EXPECT_FALSE(Color(0.5f, 0.5f, 0.5f).Equals(Color(0.500005f, 0.5f, 0.5f)));
    EXPECT_FALSE(Color::black() == Color::clear());
    EXPECT_TRUE(Color::gray() == Color::grey());
    // The expected green and blue are 235/255 and 4/255; a pure (1, 1, 0) would be far outside the
    // tolerance.
    EXPECT_TRUE(Color::yellow() == Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
}

TEST(Color, HsvConversionsRoundTrip) {
    EXPECT_TRUE(Color::HSVToRGB(0, 1, 1) == Color::red());
    EXPECT_TRUE(Color::HSVToRGB(1.0f / 3.0f, 1, 1) == Color::green());
    EXPECT_TRUE(Color::HSVToRGB(2.0f / 3.0f, 1, 1) == Color::blue());
    // Hue is a fraction of a full turn, so 1 wraps round to red just like 0.
    EXPECT_TRUE(Color::HSVToRGB(1.0f, 1, 1) == Color::red());
    EXPECT_TRUE(Color::HSVToRGB(0.3f, 0, 0.25f) == Color(0.25f, 0.25f, 0.25f));
    // With false as the last argument, the value 2 is limited to 1.
    EXPECT_TRUE(Color::HSVToRGB(0, 0, 2, false) == Color::white());

    float h, s, v;
    Color::RGBToHSV(Color(1, 1, 0), h, s, v);
    EXPECT_NEAR(h, 1.0f / 6.0f, 1e-6f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(v, 1.0f);
    Color::RGBToHSV(Color(0.2f, 0.4f, 0.9f), h, s, v);
    EXPECT_TRUE(Color::HSVToRGB(h, s, v) == Color(0.2f, 0.4f, 0.9f));
    // The three variables still hold the previous colour's result, so black must overwrite them
    // all, hue and saturation included.
    Color::RGBToHSV(Color::black(), h, s, v);
    EXPECT_EQ(h + s + v, 0.0f);
}

TEST(Color, ArithmeticLerpAndGrayscale) {
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black(), Color::white(), 3.0f) == Color::white());
    EXPECT_TRUE(Color::red() * Color(0.5f, 1, 1, 0.5f) == Color(0.5f, 0, 0, 0.5f));
    EXPECT_TRUE(Color::white() * 0.5f == Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_NEAR(Color::red().grayscale(), 0.299f, 1e-6f);
    // Halfway values are truncated here, unlike in the float-to-byte conversion: 127.5 becomes 127
    // and 1.5 becomes 1.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 100, 10, 3), 0.5f), Color32(127, 50, 5, 1));
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().r, 0.21404f, 1e-4f);
}

} // namespace
