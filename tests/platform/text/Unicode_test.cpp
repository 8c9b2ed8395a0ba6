// Character categories, white space and UTF-16 counting as the engine language sees them.
#include <gtest/gtest.h>

#include "platform/text/Unicode.h"

using namespace engine;
using UC = UnicodeCategory;

// Checks the engine's static text functions against fixed inputs and expected answers, with no
// state shared between the tests. The first table pins the category of single code points, and the
// next test checks that the predicates draw their lines where those categories do. White space has
// a test of its own because its set cuts across categories. The last two tests cover UTF-16
// counting, conversion and cutting, then one-to-one case mappings. Most checks sit in loops that
// print the failing input, so a bad row can be found from the message.
TEST(Unicode, CategoriesOfTheCharactersTheSystemAsksAbout) {
    struct Case {
        char32_t cp;
        UC category;
    };
    // The rows given as numbers include values that a character literal cannot name, such as the
    // surrogate 0xD800. The last row, 0x110000, is one past the end of Unicode, so the lookup has
    // to answer for out-of-range input as well, with OtherNotAssigned.
    const Case cases[] = {
        {U'@', UC::OtherPunctuation},
        {U'.', UC::OtherPunctuation},
        {U'!', UC::OtherPunctuation},
        {U'_', UC::ConnectorPunctuation},
        {U'-', UC::DashPunctuation},
        {U'(', UC::OpenPunctuation},
        {U']', UC::ClosePunctuation},
        {U'$', UC::CurrencySymbol},
        {U'+', UC::MathSymbol},
        {U'<', UC::MathSymbol},
        {U'|', UC::MathSymbol},
        {U'~', UC::MathSymbol},
        {U'^', UC::ModifierSymbol},
        {U'`', UC::ModifierSymbol},
        {U'A', UC::UppercaseLetter},
        {U'z', UC::LowercaseLetter},
        {U'7', UC::DecimalDigitNumber},
        {U' ', UC::SpaceSeparator},
        {U'\t', UC::Control},
        {0xA0, UC::SpaceSeparator},
        {U'©', UC::OtherSymbol},
        {U'®', UC::OtherSymbol},
        {U'°', UC::OtherSymbol},
        {U'×', UC::MathSymbol},
        {U'÷', UC::MathSymbol},
        {U'¬', UC::MathSymbol},
        {U'´', UC::ModifierSymbol},
        {U'«', UC::InitialQuotePunctuation},
        {U'»', UC::FinalQuotePunctuation},
        {U'¿', UC::OtherPunctuation},
        {U'ß', UC::LowercaseLetter},
        {U'Ł', UC::UppercaseLetter},
        {U'ǅ', UC::TitlecaseLetter},
        {U'Ω', UC::UppercaseLetter},
        {U'ж', UC::LowercaseLetter},
        {U'Ж', UC::UppercaseLetter},
        {U'€', UC::CurrencySymbol},
        {U'£', UC::CurrencySymbol},
        {U'₹', UC::CurrencySymbol},
        {U'—', UC::DashPunctuation},
        {U'“', UC::InitialQuotePunctuation},
        {U'…', UC::OtherPunctuation},
        {U'™', UC::OtherSymbol},
        {U'ℕ', UC::UppercaseLetter},
        {U'→', UC::MathSymbol},
        {U'↕', UC::OtherSymbol},
        {U'∑', UC::MathSymbol},
        {U'☺', UC::OtherSymbol},
        {U'✓', UC::OtherSymbol},
        {U'😀', UC::OtherSymbol},
        {U'🚀', UC::OtherSymbol},
        {U'🧡', UC::OtherSymbol},
        {U'中', UC::OtherLetter},
        {U'あ', UC::OtherLetter},
        {0x3000, UC::SpaceSeparator},
        {0xD800, UC::Surrogate},
        {0xE000, UC::PrivateUse},
        {0x0301, UC::NonSpacingMark},
        {0x0378, UC::OtherNotAssigned},
        {0x10FFFF, UC::OtherNotAssigned},
        {0x110000, UC::OtherNotAssigned},
    };
    // The cast prints the code point as a number; C++20 deletes the stream operator for char32_t
    // on a narrow stream.
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::GetUnicodeCategory(c.cp), c.category) << std::hex << "U+" << static_cast<uint32_t>(c.cp);
}

TEST(Unicode, PredicatesGroupTheCategories) {
    for (char32_t cp : {U'$', U'+', U'^', U'`', U'|', U'~', U'€', U'©', U'×', U'😀'})
        EXPECT_TRUE(Unicode::IsSymbol(cp)) << static_cast<uint32_t>(cp);
    for (char32_t cp : {U'@', U'.', U'!', U'-', U'_', U'a', U'1', U' '})
        EXPECT_FALSE(Unicode::IsSymbol(cp)) << static_cast<uint32_t>(cp);
    for (char32_t cp : {U'@', U'.', U'-', U'_', U'«', U'…'})
        EXPECT_TRUE(Unicode::IsPunctuation(cp)) << static_cast<uint32_t>(cp);
    // The dollar sign has the category CurrencySymbol, so it counts as a symbol and must not count
    // as punctuation too.
    EXPECT_FALSE(Unicode::IsPunctuation(U'$'));

    EXPECT_TRUE(Unicode::IsUpper(U'Ä'));
    EXPECT_TRUE(Unicode::IsUpper(U'Σ'));
    EXPECT_FALSE(Unicode::IsUpper(U'ǅ')); // title case is not upper case
    EXPECT_FALSE(Unicode::IsUpper(U'a'));
    // A title case letter fails IsUpper yet is a letter, and 中 has no case at all, so IsLetter
    // must accept more than the upper and lower case categories.
    EXPECT_TRUE(Unicode::IsLetter(U'ǅ'));
    EXPECT_TRUE(Unicode::IsLetter(U'中'));
    EXPECT_FALSE(Unicode::IsLetter(U'1'));
    EXPECT_TRUE(Unicode::IsDigit(U'9'));
    EXPECT_FALSE(Unicode::IsDigit(U'²')); // OtherNumber
    EXPECT_TRUE(Unicode::IsLetterOrDigit(U'é'));
    // The underscore is connector punctuation, so a caller that accepts identifiers has to allow
    // it separately.
    EXPECT_FALSE(Unicode::IsLetterOrDigit(U'_'));
}

TEST(Unicode, WhiteSpaceIsTheEngineLanguagesSet) {
    // The category SpaceSeparator alone would not do: 0x09 to 0x0D and 0x85 are control
    // characters. The no-break spaces 0xA0, 0x2007 and 0x202F belong to the set as well.
    for (char32_t cp : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x2007, 0x200A, 0x2028, 0x2029,
                        0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(Unicode::IsWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
    // 0x08 and 0x0E sit just outside the run 0x09 to 0x0D and catch a range that is off by one.
    // 0x200B, 0x180E and 0xFEFF are invisible format characters, not white space.
    for (char32_t cp : {0x08, 0x0E, 0x1F, 0x200B, 0x180E, 0xFEFF, 0x41})
        EXPECT_FALSE(Unicode::IsWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
}

TEST(Unicode, Utf16LengthsCountPairsForAstralCharacters) {
    struct Case {
        const char* text;
        int units;
    };
    // Units are UTF-16 code units, not visible characters. The flag is two code points above
    // U+FFFF, each needing a surrogate pair, hence 4.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"é", 1},
        {"naïve", 5},
        {"€", 1},
        {"日本語", 3},
        {"😀", 2},
        {"a😀b", 4},
        {"🇩🇪", 4},
        {"\xF0\x9D\x84\x9E", 2}, // U+1D11E
        {"\xFF", 1},
        {"\xC3", 1},
        {"a\xE2\x82", 3},    // stray bytes count one each
        {"\xED\xA0\x80", 3}, // an encoded surrogate is three bad bytes
    };
    for (const auto& c : cases) EXPECT_EQ(Unicode::Utf16Length(c.text), c.units) << c.text;

    std::u16string wide = Unicode::ToUtf16("a€😀");
    // U+1F600 less 0x10000 is 0xF600; its top ten bits, 0x3D, give 0xD83D and its low ten bits,
    // 0x200, give 0xDE00.
    EXPECT_EQ(wide, (std::u16string{u'a', 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(Unicode::ToUtf8(wide), "a€😀");
    // A high surrogate without its partner becomes U+FFFD, the bytes EF BF BD, and the x after it
    // is kept rather than swallowed as the missing half.
    EXPECT_EQ(Unicode::ToUtf8(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx");
    // The limit of 3 would fall inside the emoji's pair, so the prefix stops at 2 units; with 4
    // the whole pair fits.
    EXPECT_EQ(Unicode::Utf16Prefix("ab😀c", 3), "ab");
    EXPECT_EQ(Unicode::Utf16Prefix("ab😀c", 4), "ab😀");
}

TEST(Unicode, InvariantCaseMappings) {
    // The mapping gives one code point for one, so ß stays as it is instead of becoming SS. ÿ
    // shows that the result may leave Latin-1: U+00FF goes to U+0178.
    const std::pair<char32_t, char32_t> upper[] = {{U'a', U'A'}, {U'é', U'É'}, {U'ÿ', U'Ÿ'}, {U'ł', U'Ł'},
                                                   {U'ω', U'Ω'}, {U'ж', U'Ж'}, {U'ё', U'Ё'}, {U'ß', U'ß'},
                                                   {U'ı', U'ı'}, {U'1', U'1'}, {U'µ', U'Μ'}};
    for (auto [from, to] : upper) EXPECT_EQ(Unicode::ToUpperInvariant(from), to) << static_cast<uint32_t>(from);
    EXPECT_EQ(Unicode::ToLowerInvariant(U'Ä'), U'ä');
    EXPECT_EQ(Unicode::ToLowerInvariant(U'İ'), U'İ');
    EXPECT_EQ(Unicode::ToLowerInvariant(U'Σ'), U'σ');
}
