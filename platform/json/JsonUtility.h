// Records to JSON text and back, the way the engine's serialiser does it: fields in declaration
// order, nested records inline, lists of records and scalars, no dictionaries.
//
// A record names its fields once, inside the struct:
//     struct LoginRequest { std::string Login; std::string Password; LH_JSON_FIELDS(LoginRequest, Login, Password) };
// The JSON key is the field name. Field types: bool, integers, float, double, std::string, enums
// (as their integer), records, std::vector of any of these, std::optional of any of these, and any
// type with a JsonTraits specialisation (Vector3 and Quaternion add theirs; see JsonTraits below).
//
// Writing: compact by default (no spaces), or indented by four spaces. An empty std::optional is
// left out. Floats are written in their shortest round-trip form ("0.1", integral values as "1").
//
// Reading: a missing key keeps the field's value (its default member initialiser for FromJson);
// an unknown key is ignored; a value of the wrong type, a number out of range or a fraction for an
// integer is an error naming the field path ("Courses[2].Score: ..."); `null` or a missing key for
// an optional means absent; `null` for a plain nested record keeps that record's defaults (the
// engine cannot represent a null record). Malformed text, text that is not valid UTF-8, empty text
// or a top level that is not an object are errors. On any error nothing is handed on. A repeated
// key counts once, with its last value, where it first stood. Reading takes time linear in the
// text (JsonDocument.h says which texts are JSON).
// Errors are not logged here: callers log with their own context (and may hold secrets in the text).
#pragma once

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#define LH_JSON_FIELDS(Type, ...)                                                                                      \
    auto LhJsonTie() { return std::tie(__VA_ARGS__); }                                                                 \
    auto LhJsonTie() const { return std::tie(__VA_ARGS__); }                                                           \
    static constexpr std::string_view LhJsonNameList() { return #__VA_ARGS__; }                                        \
    static constexpr std::string_view LhJsonTypeName() { return #Type; }

namespace engine {

// Collects where a read went wrong; the path is built only on failure, while unwinding.
class JsonReadContext {
public:
    bool Fail(std::string message) {
        message_ = std::move(message);
        return false;
    }
    bool FailType(const char* expected, const JsonElement& got) {
        return Fail(std::string("expected ") + expected + ", got " + got.TypeName());
    }
    void PushKey(std::string_view key) { segments_.push_back("." + std::string(key)); }
    void PushIndex(size_t index) { segments_.push_back("[" + std::to_string(index) + "]"); }
    std::string Describe() const;

private:
    std::string message_;
    std::vector<std::string> segments_; // innermost first
};

// Read leaves `out` in any state on failure; the caller throws the whole target away.
template <class T, class Enable = void>
struct JsonTraits; // no specialisation: the type cannot be serialised (dictionaries, pointers...)

template <class T>
concept JsonRecord = requires(T& t, const T& c) {
    t.LhJsonTie();
    c.LhJsonTie();
    T::LhJsonNameList();
};

template <> struct JsonTraits<bool> {
    static void Write(JsonWriter& w, bool v) { w.Bool(v); }
    static bool Read(const JsonElement& j, bool& out, JsonReadContext& ctx) {
        if (!j.IsBool()) return ctx.FailType("a boolean", j);
        out = j.Bool();
        return true;
    }
};

template <class T> struct JsonTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(JsonWriter& w, T v) {
        if constexpr (std::is_signed_v<T>) w.Int(v);
        else w.UInt(v);
    }
    static bool Read(const JsonElement& j, T& out, JsonReadContext& ctx) {
        using Lim = std::numeric_limits<T>;
        using Type = JsonElement::Type;
        Type type = j.GetType();
        if (type == Type::UINT64) {
            auto v = j.UInt64();
            if (v > static_cast<uint64_t>(Lim::max()))
                return ctx.Fail("the number " + std::to_string(v) + " is out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (type == Type::INT64) {
            auto v = j.Int64();
            bool fits = Lim::is_signed ? v >= static_cast<int64_t>(Lim::min()) &&
                                             (Lim::digits >= 63 || v <= static_cast<int64_t>(Lim::max()))
                                       : v >= 0 && (Lim::digits >= 63 ||
                                                    static_cast<uint64_t>(v) <= static_cast<uint64_t>(Lim::max()));
            if (!fits) return ctx.Fail("the number " + std::to_string(v) + " is out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (type == Type::DOUBLE) {
            // Other writers print whole numbers as 3.0; a fraction is not an integer.
            double d = j.Double();
            if (d != std::floor(d)) return ctx.Fail("expected an integer, got a fraction");
            if (d < static_cast<double>(Lim::min()) || d >= static_cast<double>(Lim::max()) + 1.0)
                return ctx.Fail("the number is out of range");
            out = static_cast<T>(d);
            return true;
        }
        return ctx.FailType("an integer", j);
    }
};

namespace json_detail {
bool ReadNonFinite(std::string_view word, double& out);
// Parses a text whose top level must be an object; the messages are JsonUtility's.
bool Parse(std::string_view text, JsonDocument& doc, std::string& error);

// Above this a double does not round to a finite float (halfway to 2^128 rounds up).
inline constexpr double FloatOverflow = 0x1.ffffffp+127;

template <size_t N> constexpr std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    size_t index = 0;
    while (index < N) {
        size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        names[index++] = name;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return names;
}

template <class T> inline constexpr size_t FieldCount = std::tuple_size_v<decltype(std::declval<T&>().LhJsonTie())>;

template <class T> inline constexpr auto FieldNames = SplitNames<FieldCount<T>>(T::LhJsonNameList());

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
} // namespace json_detail

template <class T> struct JsonTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Write(JsonWriter& w, T v) {
        if constexpr (std::is_same_v<T, float>) w.Float(v);
        else w.Double(static_cast<double>(v));
    }
    static bool Read(const JsonElement& j, T& out, JsonReadContext& ctx) {
        double d;
        if (j.IsNumber()) d = j.Double();
        else if (!j.IsString() || !json_detail::ReadNonFinite(j.String(), d)) return ctx.FailType("a number", j);
        // Compared after rounding: FLT_MAX is written 3.4028235e+38, a little above itself.
        if constexpr (std::is_same_v<T, float>)
            if (std::isfinite(d) && std::abs(d) >= json_detail::FloatOverflow)
                return ctx.Fail("the number is out of range");
        out = static_cast<T>(d);
        return true;
    }
};

template <class T> struct JsonTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Under = std::underlying_type_t<T>;
    static void Write(JsonWriter& w, T v) { JsonTraits<Under>::Write(w, static_cast<Under>(v)); }
    static bool Read(const JsonElement& j, T& out, JsonReadContext& ctx) {
        Under u{};
        if (!JsonTraits<Under>::Read(j, u, ctx)) return false;
        out = static_cast<T>(u);
        return true;
    }
};

template <> struct JsonTraits<std::string> {
    static void Write(JsonWriter& w, const std::string& v) { w.String(v); }
    static bool Read(const JsonElement& j, std::string& out, JsonReadContext& ctx) {
        if (!j.IsString()) return ctx.FailType("a string", j);
        out = j.String();
        return true;
    }
};

template <class T> struct JsonTraits<std::vector<T>> {
    static void Write(JsonWriter& w, const std::vector<T>& v) {
        w.BeginArray();
        for (const auto& e : v) JsonTraits<T>::Write(w, e);
        w.EndArray();
    }
    static bool Read(const JsonElement& j, std::vector<T>& out, JsonReadContext& ctx) {
        if (!j.IsArray()) return ctx.FailType("an array", j);
        auto array = j.Array();
        std::vector<T> items;
        items.reserve(array.size());
        size_t index = 0;
        for (simdjson::dom::element e : array) {
            T item{};
            if (!JsonTraits<T>::Read(JsonElement(e), item, ctx)) {
                ctx.PushIndex(index);
                return false;
            }
            items.push_back(std::move(item));
            ++index;
        }
        out = std::move(items);
        return true;
    }
};

template <class T> struct JsonTraits<std::optional<T>> {
    // Only reached inside a list: a record leaves an empty optional field out altogether.
    static void Write(JsonWriter& w, const std::optional<T>& v) {
        if (v) JsonTraits<T>::Write(w, *v);
        else w.Null();
    }
    static bool Read(const JsonElement& j, std::optional<T>& out, JsonReadContext& ctx) {
        if (j.IsNull()) {
            out.reset();
            return true;
        }
        if (!out) out.emplace();
        return JsonTraits<T>::Read(j, *out, ctx);
    }
};

template <JsonRecord T> struct JsonTraits<T> {
    static constexpr size_t Count = json_detail::FieldCount<T>;

    static void Write(JsonWriter& w, const T& v) {
        w.BeginObject();
        WriteFields(w, v.LhJsonTie(), std::make_index_sequence<Count>{});
        w.EndObject();
    }

    static bool Read(const JsonElement& j, T& out, JsonReadContext& ctx) {
        if (j.IsNull()) return true;
        if (!j.IsObject()) return ctx.FailType("an object", j);
        // Each field takes the last value of its key, read in the order the keys first appear.
        std::array<simdjson::dom::element, Count> values;
        std::array<uint16_t, Count> order;
        std::array<bool, Count> seen{};
        size_t known = 0;
        for (auto member : j.Object()) {
            size_t index = Find(member.key);
            if (index == Count) continue;
            if (!seen[index]) {
                seen[index] = true;
                order[known++] = static_cast<uint16_t>(index);
            }
            values[index] = member.value;
        }
        auto fields = out.LhJsonTie();
        for (size_t k = 0; k < known; ++k) {
            size_t index = order[k];
            if (!ReadAt(JsonElement(values[index]), fields, index, ctx, std::make_index_sequence<Count>{})) {
                ctx.PushKey(json_detail::FieldNames<T>[index]);
                return false;
            }
        }
        return true;
    }

private:
    static size_t Find(std::string_view key) {
        const auto& names = json_detail::FieldNames<T>;
        for (size_t i = 0; i < Count; ++i)
            if (names[i] == key) return i;
        return Count;
    }

    template <class F> static void WriteField(JsonWriter& w, std::string_view name, const F& value) {
        if constexpr (json_detail::IsOptional<F>::value) {
            if (!value) return;
            w.Key(name);
            JsonTraits<typename F::value_type>::Write(w, *value);
        } else {
            w.Key(name);
            JsonTraits<F>::Write(w, value);
        }
    }

    template <class Tuple, size_t... I>
    static void WriteFields(JsonWriter& w, const Tuple& fields, std::index_sequence<I...>) {
        const auto& names = json_detail::FieldNames<T>;
        (WriteField(w, names[I], std::get<I>(fields)), ...);
    }

    template <class Tuple, size_t... I>
    static bool ReadAt(const JsonElement& j, Tuple& fields, size_t index, JsonReadContext& ctx,
                       std::index_sequence<I...>) {
        bool ok = true;
        auto readOne = [&](auto& field) {
            ok = JsonTraits<std::remove_reference_t<decltype(field)>>::Read(j, field, ctx);
            return true;
        };
        (void)((I == index && readOne(std::get<I>(fields))) || ...);
        return ok;
    }
};

// The outcome of FromJson: a whole record, or an error text and no record.
template <class T> class [[nodiscard]] JsonResult {
public:
    JsonResult(T value) : value_(std::move(value)) {}
    static JsonResult Failure(std::string error) { return JsonResult(std::move(error), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }
    // Throws std::bad_optional_access after a failure: test ok() first.
    T& value() { return value_.value(); }
    const T& value() const { return value_.value(); }
    T& operator*() { return value_.value(); }
    T* operator->() { return &value_.value(); }
    std::optional<T> TakeValue() { return std::move(value_); }

private:
    JsonResult(std::string error, int) : error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

// The outcome of FromJsonOverwrite: empty error text on success.
struct [[nodiscard]] JsonStatus {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class JsonUtility {
public:
    template <JsonRecord T> static std::string ToJson(const T& record, bool prettyPrint = false) {
        // The last text of the type sizes the next, so a large record is not regrown at each write.
        static thread_local size_t lastSize = 256; // outlives resets: a size hint only
        JsonWriter w(prettyPrint, lastSize + lastSize / 16);
        JsonTraits<T>::Write(w, record);
        std::string& text = w.Text();
        lastSize = text.size();
        if (text.capacity() > 2 * text.size() + 4096) text.shrink_to_fit(); // much smaller than the last
        return w.Take();
    }

    template <JsonRecord T> static JsonResult<T> FromJson(std::string_view text) {
        T value{};
        std::string error = ReadInto(text, value);
        if (!error.empty()) return JsonResult<T>::Failure(std::move(error));
        return JsonResult<T>(std::move(value));
    }

    // Fields absent from the text keep their values; on error `target` is left as it was.
    template <JsonRecord T> static JsonStatus FromJsonOverwrite(std::string_view text, T& target) {
        T copy = target;
        std::string error = ReadInto(text, copy);
        if (error.empty()) target = std::move(copy);
        return JsonStatus{std::move(error)};
    }

private:
    template <class T> static std::string ReadInto(std::string_view text, T& value) {
        JsonDocument doc;
        std::string error;
        if (!json_detail::Parse(text, doc, error)) return error;
        JsonReadContext ctx;
        if (!JsonTraits<T>::Read(doc.Root(), value, ctx)) return ctx.Describe();
        return {};
    }
};

} // namespace engine
