// String helpers: trimming, splitting, casing, composite formats and invariant numbers.
#include "platform/text/StringUtil.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/log/Debug.h"
#include "platform/text/Unicode.h"

namespace engine {

// ---- white space, trimming ----------------------------------------------------------------------

namespace {

// Byte offsets of the kept part of `s`: code points matching `drop` are taken off either end.
template <class Pred> std::string_view TrimWith(std::string_view s, bool start, bool end, Pred drop) {
    // Matches at the start are stepped over one code point at a time. next is a copy, so the first
    // code point to be kept is not consumed.
    size_t first = 0;
    if (start) {
        while (first < s.size()) {
            size_t next = first;
            if (!drop(Unicode::DecodeNext(s, next))) break;
            first = next;
        }
    }
    size_t last = s.size();
    if (end) {
        // Walk forward, remembering where the last kept code point ends.
        size_t keptEnd = first;
        // For " a b " the walk starts at 1 and moves keptEnd to 2 after 'a' and to 4 after 'b';
        // the last space leaves it at 4, giving "a b". If nothing is kept, keptEnd stays at first
        // and the result is empty.
        for (size_t i = first; i < s.size();) {
            char32_t cp = Unicode::DecodeNext(s, i);
            if (!drop(cp)) keptEnd = i;
        }
        last = keptEnd;
    }
    return s.substr(first, last - first);
}

bool IsAsciiWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number parsers and FormatList use this byte test, while the public Trim functions test whole
// code points.
std::string_view TrimAsciiWhite(std::string_view s) {
    while (!s.empty() && IsAsciiWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiWhite(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::string StringUtil::Trim(std::string_view s) { return std::string(TrimWith(s, true, true, Unicode::IsWhiteSpace)); }
std::string StringUtil::TrimStart(std::string_view s) {
    return std::string(TrimWith(s, true, false, Unicode::IsWhiteSpace));
}
std::string StringUtil::TrimEnd(std::string_view s) {
    return std::string(TrimWith(s, false, true, Unicode::IsWhiteSpace));
}

std::string StringUtil::Trim(std::string_view s, std::string_view chars) {
    // The set is decoded to code points first, so a multi-byte character in chars matches as a
    // whole and not by its separate bytes. An empty set trims nothing.
    std::vector<char32_t> set = Unicode::CodePoints(chars);
    auto drop = [&](char32_t cp) { return std::find(set.begin(), set.end(), cp) != set.end(); };
    return std::string(TrimWith(s, true, true, drop));
}

bool StringUtil::IsNullOrWhiteSpace(std::string_view s) {
    for (size_t i = 0; i < s.size();)
        if (!Unicode::IsWhiteSpace(Unicode::DecodeNext(s, i))) return false;
    return true;
}

// ---- split, join, replace, case -----------------------------------------------------------------

std::vector<std::string> StringUtil::Split(std::string_view s, char separator) {
    return SplitAny(s, std::string_view(&separator, 1));
}

// n separators give n + 1 pieces, empty ones included: "a,,b" gives "a", "" and "b", and an empty
// input gives one empty piece. Separators are compared byte by byte.
std::vector<std::string> StringUtil::SplitAny(std::string_view s, std::string_view separators) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find_first_of(separators, start);
        if (at == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::string StringUtil::LastSegment(std::string_view s, char separator) {
    size_t at = s.rfind(separator);
    return std::string(at == std::string_view::npos ? s : s.substr(at + 1));
}

std::string StringUtil::Join(std::string_view separator, std::span<const std::string> parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string StringUtil::Replace(std::string_view s, std::string_view oldValue, std::string_view newValue) {
    // An empty search text would match at the same position for ever.
    if (oldValue.empty()) return std::string(s);
    std::string out;
    size_t start = 0;
    // Matches do not overlap and inserted text is not searched again: replacing "aa" with "b" in
    // "aaa" gives "ba".
    for (size_t at; (at = s.find(oldValue, start)) != std::string_view::npos; start = at + oldValue.size()) {
        out += s.substr(start, at - start);
        out += newValue;
    }
    out += s.substr(start);
    return out;
}

namespace {
template <class Map> std::string MapCodePoints(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            // This fast path writes a single byte, so map must turn ASCII into ASCII.
            out += static_cast<char>(map(b));
            ++i;
            continue;
        }
        size_t start = i;
        char32_t cp = Unicode::DecodeNext(s, i);
        char32_t mapped = map(cp);
        // Undecodable bytes stay as they were rather than turning into U+FFFD.
        if (mapped == cp) out.append(s.substr(start, i - start));
        else Unicode::AppendUtf8(out, mapped);
    }
    return out;
}
} // namespace

std::string StringUtil::ToLowerInvariant(std::string_view s) { return MapCodePoints(s, Unicode::ToLowerInvariant); }
std::string StringUtil::ToUpperInvariant(std::string_view s) { return MapCodePoints(s, Unicode::ToUpperInvariant); }

int StringUtil::Length(std::string_view s) { return Unicode::Utf16Length(s); }

// ---- numbers to text ----------------------------------------------------------------------------

namespace {

// Starts from the shortest digits that read back as the same value. to_chars supplies them in
// scientific form and the rest places the point: 1234.5 comes as "1.2345e+03", so digits is
// "12345", the exponent is 3 and the result is "1234.5".
std::string FormatShortest(double value, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The value is narrowed to float first; otherwise 0.1f would print the digits of its double
    // value, 0.10000000149011612.
    auto res = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
                       : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    // sci is "[-]d[.ddd]e(+|-)xx"
    bool negative = sci.front() == '-';
    if (negative) sci.erase(0, 1);
    size_t e = sci.find('e');
    int exponent = std::stoi(sci.substr(e + 1));
    std::string digits = sci.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1); // the point
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    // Sets where exponent form begins: a float of 1e6 prints as "1000000" and 1e7 as "1E+07",
    // while for doubles the change comes at 1e15. On the small side, 0.0001 stays plain and
    // 0.00001 becomes "1E-05".
    int precision = isFloat ? 7 : 15;
    if (exponent >= precision || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    size_t intDigits = static_cast<size_t>(exponent) + 1;
    // Whole numbers get their trailing zeros back: 1500 has digits "15" and exponent 3, so two
    // zeros are added.
    if (digits.size() <= intDigits) return out + digits + std::string(intDigits - digits.size(), '0');
    return out + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::string GroupThousands(std::string fixed) {
    bool negative = !fixed.empty() && fixed.front() == '-';
    size_t begin = negative ? 1 : 0;
    size_t point = fixed.find('.');
    size_t intEnd = point == std::string::npos ? fixed.size() : point;
    // Works from right to left so that an insertion does not shift positions still to be used.
    // "-1234567.89" gets a comma at 5, then at 2, giving "-1,234,567.89". Counting from begin
    // keeps a comma from landing right after the sign, so "-123" is unchanged.
    for (size_t i = intEnd; i > begin + 3; i -= 3) fixed.insert(i - 3, ",");
    return fixed;
}

std::string FixedDecimals(double value, int decimals) {
    // The longest finite result is a sign, 309 integer digits, a point and 99 decimals, 410
    // characters in all, which fits. The limit of 99 in ParseNumberFormat keeps it so.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string out = buf;
    // "-0.00" reads "-0.00" in the engine language too since its IEEE-correct formatting.
    return out;
}

// Reads one letter and an optional number: "F2" gives 'F' and 2, while "n" gives 'N' and -1,
// meaning no number was given. The letter itself is not checked here. Trailing text or a number
// over 99 returns false, so "0.00" is unsupported.
bool ParseNumberFormat(std::string_view format, char& letter, int& digits) {
    if (format.empty()) return false;
    letter = static_cast<char>(format[0] & ~0x20); // upper case
    digits = -1;
    if (format.size() > 1) {
        int d = 0;
        auto [p, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), d);
        if (ec != std::errc() || p != format.data() + format.size() || d > 99) return false;
        digits = d;
    }
    return true;
}

} // namespace

std::string FormatArg::ToText(std::string_view format) const {
    switch (kind_) {
    case Kind::Text: return std::string(text_);
    case Kind::Char: return std::string(1, static_cast<char>(int_));
    case Kind::Bool: return int_ ? "True" : "False";
    default: break;
    }
    char letter = 0;
    int digits = -1;
    bool hasFormat = ParseNumberFormat(format, letter, digits);
    // An unsupported format is reported, and the value is then printed as if no format had been
    // given.
    if (!format.empty() && !hasFormat) Debug::LogWarning("Unsupported number format \"" + std::string(format) + "\".");
    if (kind_ == Kind::Int || kind_ == Kind::UInt) {
        bool isUnsigned = kind_ == Kind::UInt;
        // Negating int_ directly would overflow for the lowest int64_t value. Adding 1 first
        // avoids that: -5 becomes -4, then 4, then 5.
        uint64_t magnitude = isUnsigned ? static_cast<uint64_t>(int_)
                             : int_ < 0 ? static_cast<uint64_t>(-(int_ + 1)) + 1
                                        : static_cast<uint64_t>(int_);
        bool negative = !isUnsigned && int_ < 0;
        if (hasFormat && letter == 'X') {
            uint64_t bitsValue = static_cast<uint64_t>(int_);
            // Cuts the value to its own width, so a 32-bit -1 prints as FFFFFFFF rather than
            // sixteen F digits. Width 64 is left out because a shift by 64 is undefined.
            if (bits_ < 64) bitsValue &= (uint64_t{1} << bits_) - 1;
            char buf[32];
            std::snprintf(buf, sizeof buf, format[0] == 'x' ? "%0*llx" : "%0*llX", digits < 0 ? 0 : digits,
                          static_cast<unsigned long long>(bitsValue));
            return buf;
        }
        if (hasFormat && (letter == 'F' || letter == 'N')) {
            double d = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
            std::string fixed = FixedDecimals(d, digits < 0 ? 2 : digits);
            return letter == 'N' ? GroupThousands(fixed) : fixed;
        }
        std::string text = std::to_string(magnitude);
        // Zeros are added before the sign is, so the count covers digits alone: -5 with "D3" gives
        // "-005".
        if (hasFormat && letter == 'D' && digits > static_cast<int>(text.size()))
            text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
        return negative ? "-" + text : text;
    }
    // NaN and the infinities skip this branch, so FormatShortest spells them out instead of
    // snprintf.
    if (hasFormat && (letter == 'F' || letter == 'N') && std::isfinite(double_)) {
        std::string fixed = FixedDecimals(double_, digits < 0 ? 2 : digits);
        return letter == 'N' ? GroupThousands(fixed) : fixed;
    }
    return FormatShortest(double_, kind_ == Kind::Float);
}

std::string StringUtil::FormatFloatInvariant(float value) { return FormatShortest(value, true); }
std::string StringUtil::FormatDoubleInvariant(double value) { return FormatShortest(value, false); }

std::string StringUtil::JoinFloats(std::span<const float> values, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += FormatFloatInvariant(values[i]);
    }
    return out;
}

// ---- composite format ---------------------------------------------------------------------------

std::string StringUtil::FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatList(format, std::span<const FormatArg>(args.begin(), args.size()));
}

// Copies plain text and replaces {index,alignment:format} items. With 1.5 as argument 0,
// "{0,6:F1}" splits into index 0, alignment 6 and format "F1", giving "1.5" with three spaces in
// front.
std::string StringUtil::FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    bool warned = false;
    // Malformed pieces are copied to the output as they stand, and the error is logged once per
    // call however many there are.
    auto bad = [&](std::string_view piece) {
        if (!warned) Debug::LogError("Bad composite format \"" + std::string(format) + "\".");
        warned = true;
        out += piece;
    };
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
            } else {
                bad("}");
                ++i;
            }
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            bad(format.substr(i));
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view numberFormat;
        // The colon is split off before the comma is looked for, so a comma inside the format part
        // is not taken for an alignment.
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            numberFormat = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        bool ok = true;
        if (size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = TrimAsciiWhite(item.substr(comma + 1));
            item = item.substr(0, comma);
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // The limits keep a format string from asking for huge padding. from_chars accepts no
            // leading '+', so "{0,+5}" is malformed.
            ok = !a.empty() && ec == std::errc() && p == a.data() + a.size() && alignment >= -MaxFormatAlignment &&
                 alignment <= MaxFormatAlignment;
        }
        item = TrimAsciiWhite(item);
        size_t index = 0;
        // index is unsigned, so from_chars refuses a minus sign and "{-1}" is malformed, as is an
        // index past the last argument.
        auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        ok = ok && !item.empty() && ec == std::errc() && p == item.data() + item.size() && index < args.size();
        if (!ok) {
            bad(format.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        std::string text = args[index].ToText(numberFormat);
        int width = std::abs(alignment);
        // Width is measured in UTF-16 units rather than UTF-8 bytes, so accented letters do not
        // shorten the padding. Text longer than the width is not cut.
        int length = Unicode::Utf16Length(text);
        if (length < width) {
            std::string pad(static_cast<size_t>(width - length), ' ');
            text = alignment > 0 ? pad + text : text + pad;
        }
        out += text;
        i = close + 1;
    }
    return out;
}

// ---- parsing ------------------------------------------------------------------------------------

bool StringUtil::TryParseLong(std::string_view s, int64_t& result) {
    // Set before anything can fail, so a false return leaves 0.
    result = 0;
    s = TrimAsciiWhite(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    uint64_t magnitude = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        // Leaves room for one more digit: at or below this limit, times 10 plus 9 still fits in
        // uint64_t. A number refused here is already beyond the int64_t range.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - 9) / 10) return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    }
    constexpr uint64_t maxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (negative) {
        // int64_t reaches one further on the negative side, so 9223372036854775808 is accepted
        // after a minus sign and refused without one. The minimum is returned directly because
        // that magnitude has no positive int64_t to negate.
        if (magnitude > maxPositive + 1) return false;
        result = magnitude == maxPositive + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
    } else {
        if (magnitude > maxPositive) return false;
        result = static_cast<int64_t>(magnitude);
    }
    return true;
}

// Folds A to Z alone; other bytes, including those of multi-byte characters, must match exactly.
bool StringUtil::EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool StringUtil::TryParseInt(std::string_view s, int32_t& result) {
    int64_t wide = 0;
    result = 0;
    if (!TryParseLong(s, wide)) return false;
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
    result = static_cast<int32_t>(wide);
    return true;
}

namespace {

// Checks the invariant float shape; from_chars then does the correctly rounded conversion.
template <class T> bool ParseReal(std::string_view s, T& result) {
    result = 0;
    s = TrimAsciiWhite(s);
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Tests the text with its sign, so "-NaN" and "+NaN" fail, while Infinity below accepts either
    // sign.
    if (StringUtil::EqualsIgnoreCaseAscii(s, "NaN")) {
        result = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (StringUtil::EqualsIgnoreCaseAscii(body, "Infinity")) {
        result = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    size_t i = 0;
    // Counts the digits on both sides of the point together: "5." and ".5" pass, "." does not.
    size_t mantissaDigits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++mantissaDigits;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != body.size()) return false;
    // from_chars takes no leading '+' and no bare "5." in every library; give it a plain form.
    std::string plain(body);
    if (size_t dot = plain.find('.');
        dot != std::string::npos &&
        (dot + 1 == plain.size() || !std::isdigit(static_cast<unsigned char>(plain[dot + 1]))))
        plain.insert(dot + 1, "0");
    if (plain.front() == '.') plain.insert(0, "0");
    T value{};
    auto [p, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero.
        bool huge = false;
        // from_chars leaves value unchanged when it is out of range, so the exponent's sign
        // decides: "1e400" gives infinity and "1e-400" gives zero.
        size_t e = plain.find_first_of("eE");
        if (e == std::string::npos || plain[e + 1] != '-') huge = true;
        value = huge ? std::numeric_limits<T>::infinity() : T(0);
    } else if (ec != std::errc() || p != plain.data() + plain.size()) {
        return false;
    }
    // The sign was removed before the conversion and is put back here, so "-0" gives negative
    // zero.
    result = negative ? -value : value;
    return true;
}

} // namespace

bool StringUtil::TryParseFloat(std::string_view s, float& result) { return ParseReal(s, result); }
bool StringUtil::TryParseDouble(std::string_view s, double& result) { return ParseReal(s, result); }

bool StringUtil::TryParseBool(std::string_view s, bool& result) {
    // False is also what a failure leaves behind, so callers must look at the return value to tell
    // "False" from unreadable text.
    result = false;
    std::string trimmed = Trim(s);
    if (EqualsIgnoreCaseAscii(trimmed, "True")) return result = true;
    return EqualsIgnoreCaseAscii(trimmed, "False");
}

// Accepts a number or a comma-separated list of names whose values are ORed together: with Read =
// 1 and Write = 4, "Read, Write" gives 5. Names are matched with their exact case.
bool StringUtil::ParseEnumValue(std::string_view s, const std::vector<std::pair<std::string_view, int64_t>>& table,
                                bool isSigned, int bits, int64_t& value) {
    std::string trimmed = Trim(s);
    std::string_view text = trimmed;
    if (text.empty()) return false;
    char first = text.front();
    // A number need not match a table entry; it just has to fit the width of the enum.
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        int64_t n = 0;
        if (!TryParseLong(text, n)) return false;
        // For 8 bits the range is -128 to 127 signed and 0 to 255 unsigned. At 64 bits the check
        // is skipped, since TryParseLong has already bounded the value and a shift by 64 would be
        // undefined.
        if (bits < 64) {
            int64_t lo = isSigned ? -(int64_t{1} << (bits - 1)) : 0;
            int64_t hi = isSigned ? (int64_t{1} << (bits - 1)) - 1 : (int64_t{1} << bits) - 1;
            if (n < lo || n > hi) return false;
        }
        value = n;
        return true;
    }
    value = 0;
    for (const std::string& part : Split(text, ',')) {
        std::string name = Trim(part);
        bool found = false;
        for (const auto& [n, v] : table) {
            if (n == name) {
                value |= v;
                found = true;
                break;
            }
        }
        // One unknown name fails the whole text. value may then hold the bits of the names before
        // it, so use it only after a true return.
        if (!found) return false;
    }
    return true;
}

} // namespace engine
