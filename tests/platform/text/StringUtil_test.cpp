// String helpers with the engine language's semantics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

using namespace engine;
using S = StringUtil;
using V = std::vector<std::string>;

// Pins down the string helpers through input and output pairs: searching, trimming, splitting,
// case mapping, composite formatting, and parsing and printing of numbers, booleans and enums. The
// parsers return whether they succeeded and deliver the value through their last argument. Bad
// format text is reported to the log instead, which those tests read through a LogCapture that
// must exist before the call.
TEST(StringUtil, OrdinalComparisons) {
    EXPECT_TRUE(S::Contains("lesson:intro:done", ":intro"));
    EXPECT_TRUE(S::Contains("abc", ""));
    EXPECT_FALSE(S::Contains("Abc", "abc"));
    EXPECT_TRUE(S::StartsWith("abc", "ab"));
    EXPECT_FALSE(S::StartsWith("ab", "abc"));
    EXPECT_TRUE(S::EndsWith("name.unity", ".unity"));
    EXPECT_FALSE(S::EndsWith("name.Unity", ".unity"));
}

TEST(StringUtil, TrimTakesTheWholeWhiteSpaceSet) {
    EXPECT_EQ(S::Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(S::Trim("\u00A0name\u00A0"), "name");  // no-break space
    EXPECT_EQ(S::Trim("\u3000名前\u3000 "), "名前"); // ideographic space
    EXPECT_EQ(S::Trim("\u2003x\u2029"), "x");
    EXPECT_EQ(S::Trim("\u200Bx"), "\u200Bx"); // zero width space is not white space
    EXPECT_EQ(S::TrimStart(" x "), "x ");
    EXPECT_EQ(S::TrimEnd(" x\u00A0"), " x");
    EXPECT_EQ(S::Trim(" \u00A0 "), "");
    // The second argument is a set of characters to strip from both ends; the dash between a and b
    // is not at an end and stays.
    EXPECT_EQ(S::Trim("--a-b--", "-"), "a-b");
    EXPECT_EQ(S::Trim("«a»", "«»"), "a");

    EXPECT_TRUE(S::IsNullOrWhiteSpace(""));
    EXPECT_TRUE(S::IsNullOrWhiteSpace(" \t\u00A0\u3000"));
    EXPECT_FALSE(S::IsNullOrWhiteSpace(" . "));
}

TEST(StringUtil, SplitKeepsEmptyFields) {
    EXPECT_EQ(S::Split("a:b:c", ':'), (V{"a", "b", "c"}));
    EXPECT_EQ(S::Split("a::b", ':'), (V{"a", "", "b"}));
    EXPECT_EQ(S::Split(":a:", ':'), (V{"", "a", ""}));
    // The number of fields is the number of separators plus one, so empty text gives one empty
    // field, not an empty list.
    EXPECT_EQ(S::Split("", ','), (V{""}));
    EXPECT_EQ(S::Split("one\r\ntwo\n", '\n'), (V{"one\r", "two", ""})); // CR stays ordinary
    EXPECT_EQ(S::SplitAny("a,b;c", ",;"), (V{"a", "b", "c"}));
    // Gives what follows the last separator: the whole text when there is none, and nothing when
    // the text ends with one.
    EXPECT_EQ(S::LastSegment("course:unit:step", ':'), "step");
    EXPECT_EQ(S::LastSegment("plain", ':'), "plain");
    EXPECT_EQ(S::LastSegment("ends:", ':'), "");
    V parts{"a", "", "b"};
    EXPECT_EQ(S::Join("/", parts), "a//b");
}

TEST(StringUtil, ReplaceAndCase) {
    EXPECT_EQ(S::Replace("a-b-c", "-", "--"), "a--b--c");
    // Matches are taken from the left and do not overlap: the first two letters become b and the
    // third is left over.
    EXPECT_EQ(S::Replace("aaa", "aa", "b"), "ba");
    // An empty search text matches nowhere, so the input comes back unchanged.
    EXPECT_EQ(S::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(S::ToLowerInvariant("ÄÖÜ Straße ABC Ω Ж"), "äöü straße abc ω ж");
    // ß stays because its capital form would be two letters, SS; the mapping goes character by
    // character.
    EXPECT_EQ(S::ToUpperInvariant("äöü straße ÿ"), "ÄÖÜ STRAßE Ÿ");
    // The literals are split because B is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(S::ToLowerInvariant("A\xFF"
                                  "B"),
              "a\xFF"
              "b"); // undecodable bytes kept as they are
    // Counts UTF-16 units: Z, o and ë take one each and the emoji two, which makes 5. In UTF-8 the
    // same text is 8 bytes.
    EXPECT_EQ(S::Length("Zoë😀"), 5);
}

// Header names and scene names fold ASCII letters only; no other byte, and no locale, takes part.
TEST(StringUtil, EqualsIgnoreCaseAsciiFoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Content-Type", "content-type", true},
        {"HubScene", "HUBSCENE", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"[", "{", false},               // 0x5B and 0x7B differ by 0x20 but are not letters
        {"\xC3\xA9", "\xC3\x89", false}, // é and É (UTF-8): not folded
        {"\xC3"
         "a",
         "\xE3"
         "a",
         false}, // bytes that are Latin-1 case pairs, here different UTF-8 leads
    };
    for (const auto& c : cases) EXPECT_EQ(S::EqualsIgnoreCaseAscii(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(StringUtil, CompositeFormat) {
    EXPECT_EQ(S::Format("{0}", "x"), "x");
    EXPECT_EQ(S::Format("{0} and {1}", std::string("cats"), 2), "cats and 2");
    // Placeholders may come in any order and repeat. A char prints as the character, while the
    // uint8_t in the next check prints as a number.
    EXPECT_EQ(S::Format("{2}{1}{0}{1}", 'a', true, -7), "-7TrueaTrue");
    EXPECT_EQ(S::Format("{0}/{1}/{2}/{3}", 1.5f, 0.1, 1e7f, uint8_t{200}), "1.5/0.1/1E+07/200");
    // The width is a minimum: positive aligns right, negative aligns left, and both pad with
    // spaces.
    EXPECT_EQ(S::Format("[{0,4}|{0,-4}]", 7), "[   7|7   ]");
    // D3 pads with zeros to three digits, F2 keeps two decimals, X and x choose the case of hex
    // digits, and N0 groups thousands without decimals.
    EXPECT_EQ(S::Format("{0:D3} {1:F2} {2:X} {2:x4} {3:N0}", 7, 2.345, 255, 1234567), "007 2.35 FF 00ff 1,234,567");
    EXPECT_EQ(S::Format("{{{0}}}", "x"), "{x}");
    // A negative int is shown as its 32-bit two's complement pattern, with no minus sign.
    EXPECT_EQ(S::Format("{0:X}", -1), "FFFFFFFF");

    LogCapture log;
    // Both placeholders are bad, as index 1 has no argument and the second is never closed. The
    // text is copied as it stands, and the whole call logs a single error.
    EXPECT_EQ(S::Format("{1} {0", "a"), "{1} {0");
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

// An alignment is a width the format text asks for: a huge one must not pad megabytes, and INT_MIN
// (whose magnitude no int holds) must not wrap. Both are bad placeholders, copied as they stand.
TEST(StringUtil, CompositeFormatAlignmentIsBounded) {
    // 10000 is the largest width accepted in either direction: the digit 1 plus 9999 spaces.
    EXPECT_EQ(S::Format("{0,10000}", 1).size(), 10000u);
    EXPECT_EQ(S::Format("{0,-10000}", 1).size(), 10000u);
    for (const char* format : {"{0,10001}", "{0,-10001}", "{0,2147483647}", "{0,-2147483648}"}) {
        // Made anew for each format, so the count covers one call only.
        LogCapture log;
        EXPECT_EQ(S::Format(format, 1), format);
        EXPECT_EQ(log.Count(LogType::Error), 1) << format;
    }
}

TEST(StringUtil, TryParseIntAsInt32TryParse) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // ASCII white space around the number is accepted, but a no-break space is not, although Trim
    // removes it. Digits outside ASCII fail as well.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-17", true, -17},
        {"+5", true, 5},
        {"  12 \t\n", true, 12},
        {"007", true, 7},
        {"-0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"1 2", false, 0},
        {"1.0", false, 0},
        {"0x10", false, 0},
        {"1e3", false, 0},
        {"١٢", false, 0},
        {"\u00A012", false, 0},
        {"12abc", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so the check shows that a failed parse writes 0
        // rather than leaving the variable alone.
        int32_t v = 99;
        EXPECT_EQ(S::TryParseInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(StringUtil, InvariantFloats) {
    // Floats print with the fewest digits that read back as the same float, hence 0.33333334 for a
    // third. Exponent form takes over at 1E+07 and at 1E-05, while 1234567 and 0.0001 stay plain.
    const std::pair<float, const char*> floats[] = {
        {0.f, "0"},
        {1.f, "1"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {0.2f, "0.2"},
        {1234567.f, "1234567"},
        {1e7f, "1E+07"},
        {3.4028235e38f, "3.4028235E+38"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.0f / 3.0f, "0.33333334"},
    };
    for (auto [v, text] : floats) EXPECT_EQ(S::FormatFloatInvariant(v), text) << text;
    EXPECT_EQ(S::FormatDoubleInvariant(0.1), "0.1");
    // For doubles the exponent form starts later: 1e15 uses it, and the 15-digit number below does
    // not.
    EXPECT_EQ(S::FormatDoubleInvariant(1e15), "1E+15");
    EXPECT_EQ(S::FormatDoubleInvariant(123456789012345.0), "123456789012345");
    EXPECT_EQ(S::FormatFloatInvariant(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(S::FormatFloatInvariant(std::numeric_limits<float>::quiet_NaN()), "NaN");

    const float rgba[] = {1.f, 0.5f, 0.25f, 1.f};
    EXPECT_EQ(S::JoinFloats(rgba), "1,0.5,0.25,1");

    float f = 0;
    EXPECT_TRUE(S::TryParseFloat(" 0.5 ", f));
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(S::TryParseFloat("-1.5e2", f));
    EXPECT_EQ(f, -150.f);
    EXPECT_TRUE(S::TryParseFloat(".25", f));
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(S::TryParseFloat("+3.", f));
    EXPECT_EQ(f, 3.f);
    // Too large for a float still counts as a success and yields infinity.
    EXPECT_TRUE(S::TryParseFloat("1e60", f));
    EXPECT_TRUE(std::isinf(f));
    EXPECT_TRUE(S::TryParseFloat("-infinity", f));
    EXPECT_TRUE(std::isinf(f) && f < 0);
    for (const char* bad : {"", ".", "1,5", "e5", "1e", "0x1p3", "1.2.3", "abc"})
        EXPECT_FALSE(S::TryParseFloat(bad, f)) << bad;
    // Round trip through the text form.
    for (float v : {0.1f, 1.0f / 3.0f, 123.456f, 1e-6f, 7e20f}) {
        // An assert, because after a failed parse f would not hold the value to compare.
        ASSERT_TRUE(S::TryParseFloat(S::FormatFloatInvariant(v), f));
        // Exact equality is meant here: the printed digits must identify the very same float.
        EXPECT_EQ(f, v);
    }

    bool b = false;
    // Letter case and surrounding spaces are ignored, unlike enum names, where case matters.
    EXPECT_TRUE(S::TryParseBool(" true ", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(S::TryParseBool("False", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(S::TryParseBool("yes", b));
    EXPECT_EQ(S::BoolToString(true), "True");
}

namespace {
// Walk, Run and Fly are separate bits, so a combination of them is a distinct value.
enum class Mode : int32_t { Off = 0, Walk = 1, Run = 2, Fly = 4 };
constexpr EnumName<Mode> kModeNames[] = {
    {Mode::Off, "Off"}, {Mode::Walk, "Walk"}, {Mode::Run, "Run"}, {Mode::Fly, "Fly"}};
} // namespace

TEST(StringUtil, EnumParseIsCaseSensitiveAndTakesNumbers) {
    Mode m = Mode::Off;
    EXPECT_TRUE(S::TryParseEnum("Run", kModeNames, m));
    EXPECT_EQ(m, Mode::Run);
    EXPECT_TRUE(S::TryParseEnum(" Fly ", kModeNames, m));
    EXPECT_EQ(m, Mode::Fly);
    EXPECT_FALSE(S::TryParseEnum("run", kModeNames, m));
    EXPECT_FALSE(S::TryParseEnum("", kModeNames, m));
    EXPECT_FALSE(S::TryParseEnum("Swim", kModeNames, m));
    // Names in a comma-separated list are combined bit by bit: Walk is 1 and Fly is 4, giving 5.
    EXPECT_TRUE(S::TryParseEnum("Walk, Fly", kModeNames, m));
    EXPECT_EQ(static_cast<int>(m), 5);
    EXPECT_TRUE(S::TryParseEnum("9", kModeNames, m)); // numbers need not be named
    EXPECT_EQ(static_cast<int>(m), 9);
    // Numbers must fit the enum's 32-bit underlying type.
    EXPECT_FALSE(S::TryParseEnum("99999999999", kModeNames, m));
    EXPECT_EQ(S::EnumToString(Mode::Walk, kModeNames), "Walk");
    // 3 equals Walk and Run together, but no single entry has that value, so the number is printed
    // instead of a list of names.
    EXPECT_EQ(S::EnumToString(static_cast<Mode>(3), kModeNames), "3");
}
