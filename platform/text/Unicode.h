// Code points, UTF-8/UTF-16 conversion and lengths, and the general categories the system asks
// about, with the engine language's character rules (its strings count UTF-16 code units).
//
// Categories come from a table of these blocks (scripts/gen_unicode_tables.py): U+0000-052F
// (ASCII, Latin-1, Latin Extended-A/B, IPA, spacing modifiers, combining marks, Greek, Cyrillic),
// Ogham, U+1E00-1FFF (Latin Extended Additional, Greek Extended), U+2000-2BFF (General Punctuation,
// super/subscripts, Currency Symbols, Letterlike Symbols, Number Forms, Arrows, Mathematical
// Operators, Misc Technical, box and block drawing, Geometric Shapes, Miscellaneous Symbols,
// Dingbats, supplemental arrows and math, Misc Symbols and Arrows), U+3000-30FF, CJK ideographs
// (U+3400-4DBF, U+4E00-9FFF), Hangul syllables, surrogates and private use, U+FE30-FE4F,
// U+FF00-FFEF and U+1F000-1FAFF (emoji and pictographs as So). Any other code point reads as
// OtherNotAssigned: not a letter, digit, symbol, punctuation or white space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine language's numbering.
enum class UnicodeCategory : int32_t {
    UppercaseLetter = 0,
    LowercaseLetter = 1,
    TitlecaseLetter = 2,
    ModifierLetter = 3,
    OtherLetter = 4,
    NonSpacingMark = 5,
    SpacingCombiningMark = 6,
    EnclosingMark = 7,
    DecimalDigitNumber = 8,
    LetterNumber = 9,
    OtherNumber = 10,
    SpaceSeparator = 11,
    LineSeparator = 12,
    ParagraphSeparator = 13,
    Control = 14,
    Format = 15,
    Surrogate = 16,
    PrivateUse = 17,
    ConnectorPunctuation = 18,
    DashPunctuation = 19,
    OpenPunctuation = 20,
    ClosePunctuation = 21,
    InitialQuotePunctuation = 22,
    FinalQuotePunctuation = 23,
    OtherPunctuation = 24,
    MathSymbol = 25,
    CurrencySymbol = 26,
    ModifierSymbol = 27,
    OtherSymbol = 28,
    OtherNotAssigned = 29,
};

class Unicode {
public:
    static constexpr char32_t ReplacementCharacter = 0xFFFD;

    // The code point at text[i], advancing i past it. A byte that does not start a well-formed
    // sequence (stray continuation, overlong form, encoded surrogate, past U+10FFFF) reads as
    // U+FFFD and advances by one byte, as the engine language's UTF-8 decoder does.
    static char32_t DecodeNext(std::string_view text, size_t& i);
    static std::vector<char32_t> CodePoints(std::string_view utf8);
    static void AppendUtf8(std::string& out, char32_t cp); // a surrogate or > U+10FFFF becomes U+FFFD

    // The length the engine language's strings report: UTF-16 code units (2 for U+10000 and up).
    static int Utf16Length(std::string_view utf8);
    static std::u16string ToUtf16(std::string_view utf8);
    // A lone surrogate becomes U+FFFD.
    static std::string ToUtf8(std::u16string_view utf16);
    // The first `units` UTF-16 code units of `utf8` (a pair cut in half is left out whole).
    static std::string Utf16Prefix(std::string_view utf8, int units);

    static UnicodeCategory GetUnicodeCategory(char32_t cp);
    static bool IsSymbol(char32_t cp);      // Sm, Sc, Sk, So
    static bool IsPunctuation(char32_t cp); // Pc, Pd, Ps, Pe, Pi, Pf, Po
    static bool IsWhiteSpace(char32_t cp);  // Zs, Zl, Zp, U+0009-000D, U+0085
    static bool IsUpper(char32_t cp);       // Lu
    static bool IsLower(char32_t cp);       // Ll
    static bool IsLetter(char32_t cp);      // Lu, Ll, Lt, Lm, Lo
    static bool IsDigit(char32_t cp);       // Nd
    static bool IsLetterOrDigit(char32_t cp);
    static bool IsControl(char32_t cp); // Cc

    // Simple one-to-one invariant casing (ASCII, Latin-1, Latin Extended-A/B, IPA, Greek,
    // Cyrillic, Latin Extended Additional, fullwidth Latin); anything else is returned as it is.
    static char32_t ToUpperInvariant(char32_t cp);
    static char32_t ToLowerInvariant(char32_t cp);
};

} // namespace engine
