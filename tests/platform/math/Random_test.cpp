// Random: repeatable sequences per seed, saved state, the inclusive and exclusive bounds, and fixed draw counts.
#include "platform/math/Random.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>
#include <vector>

using engine::Random;
using engine::Vector3;

namespace {

// Checks the generator by replaying it: a test seeds it or restores a state, draws, and compares
// the values or the final state with a second run. The generator is one state shared by all
// callers, so each test sets its own seed or state before drawing. Sample mixes integer, float and
// sphere draws, 150 values in 50 rounds, so that a difference in one kind of draw shows in the
// comparison. Equality is exact, because a repeated sequence has to match bit for bit.
std::vector<float> Sample() {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        values.push_back(Random::value());
        values.push_back(Random::insideUnitSphere().y);
    }
    return values;
}

TEST(Random, SameSeedGivesSameSequence) {
    Random::InitState(42);
    std::vector<float> first = Sample();
    Random::InitState(42);
    EXPECT_EQ(Sample(), first);
    Random::InitState(43);
    EXPECT_NE(Sample(), first);
}

// Whatever was drawn before, a runtime reset returns the generator to its start-up state.
TEST(Random, StartsFromTheDocumentedDefaultSeed) {
    // Moves the generator away from its start-up state first; otherwise the comparison would pass
    // even if Reset did nothing.
    Random::InitState(5);
    Random::value();
    engine::Runtime::Reset();
    Random::State atStart = Random::state();
    Random::InitState(Random::DefaultSeed);
    EXPECT_EQ(Random::state(), atStart);
}

TEST(Random, SavedStateResumesTheSequence) {
    Random::InitState(7);
    Random::value();
    Random::State saved = Random::state();
    std::vector<float> after = Sample();
    Random::setState(saved);
    EXPECT_EQ(Sample(), after);
}

TEST(Random, IntRangeExcludesMaxAndKeepsTheFirstArgumentWhenSwapped) {
    Random::InitState(1);
    std::set<int> seen;
    // With ten possible values, 2000 draws leave practically no chance of missing one, so the set
    // shows both that 0 and 9 are reachable and that 10 is not.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 10));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    std::set<int> swapped;
    // The first argument is the included end whichever is larger: Range(10, 0) gives 10 down to 1
    // and never 0.
    for (int i = 0; i < 2000; ++i) swapped.insert(Random::Range(10, 0));
    EXPECT_EQ(swapped, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    // An empty range returns its bound, and a range of width one has only its first argument to
    // give.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(-3, -2), -3);
    // The width here is 2^32 - 1, which does not fit in int32_t, so the span has to be handled
    // without signed overflow.
    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(lo, hi), hi);
}

TEST(Random, FloatDrawsReachBothEnds) {
    // Crafted xorshift states whose next word has all 23 low bits set, or none.
    Random::setState({0, 1, 1, 0x7FFFF0});
    // In the common xorshift128 step a zero first word adds nothing, so the next word is w ^ (w >>
    // 19): 0x7FFFF0 ^ 0xF = 0x7FFFFF, all 23 low bits set. The state is set again before each draw
    // because a draw advances it.
    EXPECT_EQ(Random::value(), 1.0f);
    Random::setState({0, 1, 1, 0x7FFFF0});
    EXPECT_EQ(Random::Range(2.5f, 7.25f), 7.25f);
    Random::setState({0, 1, 1, 0});
    EXPECT_EQ(Random::value(), 0.0f);
    Random::setState({0, 1, 1, 0});
    EXPECT_EQ(Random::Range(2.5f, 7.25f), 2.5f);

    Random::InitState(3);
    for (int i = 0; i < 1000; ++i) {
        // Swapped float bounds must still stay between the two values, both ends included.
        float v = Random::Range(7.25f, 2.5f);
        EXPECT_GE(v, 2.5f);
        EXPECT_LE(v, 7.25f);
    }
}

TEST(Random, GeometricDrawsStayInsideTheirShapes) {
    Random::InitState(9);
    for (int i = 0; i < 500; ++i) {
        // The slack covers rounding in the magnitude; a point on the rim may measure slightly more
        // than 1.
        EXPECT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        EXPECT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        EXPECT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
        engine::Quaternion q = Random::rotation();
        EXPECT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
}

// Runs a draw from a seed, then takes the listed number of raw words from the same seed and
// compares the states. A draw that retried until a point fell inside its shape would use a varying
// number of words and shift everything drawn after it.
TEST(Random, EachDrawTakesAFixedNumberOfWords) {
    const struct {
        const char* name;
        std::function<void()> draw;
        int words;
    } cases[] = {
        {"value", [] { Random::value(); }, 1},
        {"Range(int)", [] { Random::Range(0, 6); }, 1},
        {"Range(float)", [] { Random::Range(0.0f, 6.0f); }, 1},
        {"insideUnitCircle", [] { Random::insideUnitCircle(); }, 2},
        {"onUnitSphere", [] { Random::onUnitSphere(); }, 2},
        {"insideUnitSphere", [] { Random::insideUnitSphere(); }, 3},
        {"rotation", [] { Random::rotation(); }, 3},
        {"ColorHSV", [] { Random::ColorHSV(); }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Random::InitState(11);
        c.draw();
        Random::State afterDraw = Random::state();
        Random::InitState(11);
        for (int i = 0; i < c.words; ++i) Random::NextUInt();
        EXPECT_EQ(Random::state(), afterDraw);
    }
}

} // namespace
