// String helpers with the engine language's semantics on UTF-8 text: ordinal comparisons, the
// full white-space set, splits that keep empty fields, composite formats, invariant numbers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// One argument of StringUtil::Format, converted the way the engine language's ToString would.
class FormatArg {
public:
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(char v) : kind_(Kind::Char), int_(static_cast<unsigned char>(v)) {}
    FormatArg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
    FormatArg(float v) : kind_(Kind::Float), double_(v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>, int> = 0>
    FormatArg(T v)
        : kind_(std::is_signed_v<T> ? Kind::Int : Kind::UInt), int_(static_cast<int64_t>(v)), bits_(sizeof(T) * 8) {}
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}

    // `format` is what follows the colon of a placeholder: "D2", "X", "F3", "N0" or empty.
    std::string ToText(std::string_view format) const;

private:
    enum class Kind { Text, Char, Bool, Int, UInt, Float, Double };
    Kind kind_;
    std::string_view text_;
    int64_t int_ = 0;
    double double_ = 0;
    int bits_ = 64;
};

// A name of an enumeration's value, for the parse and name helpers.
template <class E> struct EnumName {
    E value;
    std::string_view name;
};

class StringUtil {
public:
    // Ordinal (byte-wise) comparisons; an empty value is contained in, starts and ends every text.
    static bool Contains(std::string_view s, std::string_view value) { return s.find(value) != std::string_view::npos; }
    static bool Contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }
    static bool StartsWith(std::string_view s, std::string_view value) { return s.starts_with(value); }
    static bool EndsWith(std::string_view s, std::string_view value) { return s.ends_with(value); }

    // White space is the engine language's set (Unicode::IsWhiteSpace), decoded from UTF-8.
    static std::string Trim(std::string_view s);
    static std::string TrimStart(std::string_view s);
    static std::string TrimEnd(std::string_view s);
    // Trims the characters of `chars` (UTF-8, each code point one character).
    static std::string Trim(std::string_view s, std::string_view chars);
    static bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
    static bool IsNullOrWhiteSpace(std::string_view s);

    // Every field, empty ones included: "a::b" on ':' gives "a", "", "b"; "" gives one empty field.
    static std::vector<std::string> Split(std::string_view s, char separator);
    // Splits at any of the (ASCII) characters of `separators`.
    static std::vector<std::string> SplitAny(std::string_view s, std::string_view separators);
    // The text after the last separator; the whole text when there is none.
    static std::string LastSegment(std::string_view s, char separator);
    static std::string Join(std::string_view separator, std::span<const std::string> parts);

    // Every occurrence, left to right, ordinal. An empty `oldValue` (an error in the engine
    // language) returns the text unchanged.
    static std::string Replace(std::string_view s, std::string_view oldValue, std::string_view newValue);

    // Per code point with the simple invariant mappings of Unicode::ToUpperInvariant/ToLowerInvariant.
    static std::string ToLowerInvariant(std::string_view s);
    static std::string ToUpperInvariant(std::string_view s);
    // Equal but for the case of ASCII letters; every other byte compares exactly, whatever the locale.
    // For protocol tokens (header names), scene names and keywords.
    static bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);

    // Length as the engine language's strings count it (UTF-16 code units).
    static int Length(std::string_view s);

    // Composite format: "{0} and {1}", "{0,5}", "{0,-5}", "{0:D2}", "{1:F2}", "{{" and "}}".
    // A bad placeholder (index past the arguments, unclosed brace, an alignment wider than
    // MaxFormatAlignment either way) is an error in the engine language; here it is logged once and
    // copied into the text as it is.
    static constexpr int MaxFormatAlignment = 10000; // a format text cannot ask for megabytes of padding
    template <class... Args> static std::string Format(std::string_view format, const Args&... args) {
        return FormatList(format, {FormatArg(args)...});
    }
    static std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);
    static std::string FormatList(std::string_view format, std::span<const FormatArg> args);

    // Int32.TryParse: white space around (ASCII set), one optional sign, ASCII digits; an
    // out-of-range value fails. `result` is 0 on failure.
    static bool TryParseInt(std::string_view s, int32_t& result);
    static bool TryParseLong(std::string_view s, int64_t& result);
    // Invariant float text: white space around, sign, digits, '.', exponent, "NaN", "Infinity"
    // (any case). No thousands separators. Too large reads as infinity, as the engine language does.
    static bool TryParseFloat(std::string_view s, float& result);
    static bool TryParseDouble(std::string_view s, double& result);
    // "True"/"False" in any case, white space around allowed.
    static bool TryParseBool(std::string_view s, bool& result);

    // The engine language's ToString of a float or double under the invariant culture: shortest
    // text that reads back the same, "E+XX" notation from 1e7 (float) or 1e15 (double) up and
    // below 1e-4, "NaN", "Infinity", "-Infinity".
    static std::string FormatFloatInvariant(float value);
    static std::string FormatDoubleInvariant(double value);
    // "r,g,b,a"-style: each value with FormatFloatInvariant, joined by `separator`.
    static std::string JoinFloats(std::span<const float> values, std::string_view separator = ",");
    static std::string BoolToString(bool value) { return value ? "True" : "False"; }

    // Enum.TryParse, case-sensitive: white space around allowed; a name of the table, several
    // names separated by commas (their values or'ed), or an integer (any value, named or not).
    template <class E> static bool TryParseEnum(std::string_view s, std::span<const EnumName<E>> names, E& result) {
        using U = std::underlying_type_t<E>;
        std::vector<std::pair<std::string_view, int64_t>> table;
        table.reserve(names.size());
        for (const auto& n : names) table.emplace_back(n.name, static_cast<int64_t>(static_cast<U>(n.value)));
        int64_t value = 0;
        if (!ParseEnumValue(s, table, std::is_signed_v<U>, sizeof(U) * 8, value)) return false;
        result = static_cast<E>(static_cast<U>(value));
        return true;
    }
    template <class E, size_t N>
    static bool TryParseEnum(std::string_view s, const EnumName<E> (&names)[N], E& result) {
        return TryParseEnum(s, std::span<const EnumName<E>>(names, N), result);
    }
    // The value's name, or its number when the table has none (as the engine language prints it).
    template <class E> static std::string EnumToString(E value, std::span<const EnumName<E>> names) {
        for (const auto& n : names)
            if (n.value == value) return std::string(n.name);
        return std::to_string(static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
    }
    template <class E, size_t N> static std::string EnumToString(E value, const EnumName<E> (&names)[N]) {
        return EnumToString(value, std::span<const EnumName<E>>(names, N));
    }

private:
    static bool ParseEnumValue(std::string_view s, const std::vector<std::pair<std::string_view, int64_t>>& table,
                               bool isSigned, int bits, int64_t& value);
};

} // namespace engine
