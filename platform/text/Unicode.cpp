// UTF-8 decoding, UTF-16 counting and the category and case tables.
#include "platform/text/Unicode.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Reads UTF-8 one code point at a time, converts it to and from UTF-16, and answers category and
// case questions about single code points. The functions that take UTF-8 step through DecodeNext,
// so they agree on where characters begin and how malformed bytes count. Encoding goes through
// AppendUtf8. Category and case questions are binary searches over tables that must stay sorted by
// their first field. Nothing here keeps state between calls.
struct CategoryRun {
    char32_t first;
    UnicodeCategory category;
};

struct CasePair {
    char32_t from;
    char32_t to;
};

#include "platform/text/UnicodeData.inc"

// Finds the first pair whose `from` is not below cp. When that pair is not an exact match, cp has
// no mapping and comes back unchanged.
char32_t MapCase(const CasePair* begin, const CasePair* end, char32_t cp) {
    auto it = std::lower_bound(begin, end, cp, [](const CasePair& p, char32_t c) { return p.from < c; });
    return it != end && it->from == cp ? it->to : cp;
}

} // namespace

// The caller must pass i below text.size(), as the first byte is read unchecked. Each path
// advances i by at least one, which is what ends the callers' loops.
char32_t Unicode::DecodeNext(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    size_t length;
    char32_t cp;
    char32_t min;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms. For E2 82 AC the
    // lead leaves 2, then 0x82, then 0x20AC.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return ReplacementCharacter;
    }
    // A sequence cut off by the end of the text gives up its lead only, so a final E2 82 reads as
    // two U+FFFD.
    if (i + length > text.size()) {
        ++i;
        return ReplacementCharacter;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned char b = byte(i + k);
        // Only the lead is skipped, so the byte that broke the sequence is read again: E2 41 42
        // gives U+FFFD, 'A', 'B'.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return ReplacementCharacter;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` catches overlong forms: E0 80 80 decodes to 0, below 0x800. The other tests stop cases
    // such as F4 90 80 80, which is 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return ReplacementCharacter;
    }
    i += length;
    return cp;
}

std::vector<char32_t> Unicode::CodePoints(std::string_view utf8) {
    std::vector<char32_t> out;
    // The byte count is an upper bound, since each code point uses at least one byte.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) out.push_back(DecodeNext(utf8, i));
    return out;
}

void Unicode::AppendUtf8(std::string& out, char32_t cp) {
    // Must come before the branches, which would otherwise encode a surrogate as three bytes that
    // DecodeNext rejects.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = ReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int Unicode::Utf16Length(std::string_view utf8) {
    int units = 0;
    for (size_t i = 0; i < utf8.size();) units += DecodeNext(utf8, i) >= 0x10000 ? 2 : 1;
    return units;
}

std::u16string Unicode::ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeNext(utf8, i);
        if (cp >= 0x10000) {
            // The 20 bits left are split ten and ten: U+1F600 leaves 0xF600, giving 0xD83D and
            // 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Unicode::ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t u = utf16[i];
        // A high surrogate pairs only with a low one right after it; the bounds test comes first
        // so the last unit never reads past the end.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, u); // a lone surrogate turns into U+FFFD there
        }
    }
    return out;
}

// Copies the original bytes rather than re-encoding, so malformed bytes inside the prefix are
// kept. Zero or negative `units` gives an empty string.
std::string Unicode::Utf16Prefix(std::string_view utf8, int units) {
    size_t i = 0;
    int count = 0;
    while (i < utf8.size()) {
        // Decoding moves a copy of the position, so a code point that does not fit stays out of
        // the prefix.
        size_t next = i;
        int width = DecodeNext(utf8, next) >= 0x10000 ? 2 : 1;
        if (count + width > units) break;
        count += width;
        i = next;
    }
    return std::string(utf8.substr(0, i));
}

UnicodeCategory Unicode::GetUnicodeCategory(char32_t cp) {
    if (cp > 0x10FFFF) return UnicodeCategory::OtherNotAssigned;
    // Finds the first run starting after cp; the run before it holds cp, as a run lasts until the
    // next one's `first`. The table must start at U+0000, or std::prev could step before its
    // beginning.
    auto it = std::upper_bound(std::begin(CategoryRuns), std::end(CategoryRuns), cp,
                               [](char32_t c, const CategoryRun& r) { return c < r.first; });
    return std::prev(it)->category;
}

bool Unicode::IsSymbol(char32_t cp) {
    auto c = GetUnicodeCategory(cp);
    // Relies on the four symbol categories being numbered consecutively, 25 to 28.
    return c >= UnicodeCategory::MathSymbol && c <= UnicodeCategory::OtherSymbol;
}

bool Unicode::IsPunctuation(char32_t cp) {
    auto c = GetUnicodeCategory(cp);
    return c >= UnicodeCategory::ConnectorPunctuation && c <= UnicodeCategory::OtherPunctuation;
}

bool Unicode::IsWhiteSpace(char32_t cp) {
    // Listed rather than looked up: this set is fixed by the engine language, not by a Unicode version.
    if (cp < 0x100) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85 || cp == 0xA0;
    return cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

bool Unicode::IsUpper(char32_t cp) { return GetUnicodeCategory(cp) == UnicodeCategory::UppercaseLetter; }
bool Unicode::IsLower(char32_t cp) { return GetUnicodeCategory(cp) == UnicodeCategory::LowercaseLetter; }

// The five letter categories are numbered 0 to 4, so one upper bound is enough.
bool Unicode::IsLetter(char32_t cp) { return GetUnicodeCategory(cp) <= UnicodeCategory::OtherLetter; }

bool Unicode::IsDigit(char32_t cp) { return GetUnicodeCategory(cp) == UnicodeCategory::DecimalDigitNumber; }
bool Unicode::IsLetterOrDigit(char32_t cp) { return IsLetter(cp) || IsDigit(cp); }
bool Unicode::IsControl(char32_t cp) { return GetUnicodeCategory(cp) == UnicodeCategory::Control; }

char32_t Unicode::ToUpperInvariant(char32_t cp) {
    // ASCII is answered without a table search.
    if (cp < 0x80) return cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
    return MapCase(std::begin(ToUpperPairs), std::end(ToUpperPairs), cp);
}

char32_t Unicode::ToLowerInvariant(char32_t cp) {
    if (cp < 0x80) return cp >= 'A' && cp <= 'Z' ? cp + 32 : cp;
    return MapCase(std::begin(ToLowerPairs), std::end(ToLowerPairs), cp);
}

} // namespace engine
