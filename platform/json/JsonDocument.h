// Parsed JSON text (simdjson's DOM, read in linear time) and read-only views of its values.
//
// Which texts are JSON, as stored files and the web service's records rely on: one leading UTF-8
// byte order mark is skipped; a NUL byte ends the text; an integer beyond 64 bits reads as a
// (double) number; a number beyond the double range, invalid UTF-8, a lone surrogate escape or an
// unescaped control character refuses the text; so does anything malformed anywhere, also under
// keys no reader asks for. Nesting deeper than 1024 arrays and objects is refused. A refusal names
// the byte offset where the text stops being JSON.
#pragma once

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A value inside a JsonDocument; valid while that document lives and is not parsed again.
// Object members keep the text's order; a repeated key appears each time it is written (the
// readers let the last one win).
class JsonElement {
public:
    using Type = simdjson::dom::element_type;

    JsonElement() = default; // only to be assigned
    explicit JsonElement(simdjson::dom::element e) : e_(e) {}

    Type GetType() const { return e_.type(); }
    bool IsNull() const { return GetType() == Type::NULL_VALUE; }
    bool IsBool() const { return GetType() == Type::BOOL; }
    bool IsString() const { return GetType() == Type::STRING; }
    bool IsArray() const { return GetType() == Type::ARRAY; }
    bool IsObject() const { return GetType() == Type::OBJECT; }
    bool IsNumber() const {
        Type t = GetType();
        return t == Type::INT64 || t == Type::UINT64 || t == Type::DOUBLE;
    }
    // "null", "boolean", "number", "string", "array" or "object", for error texts.
    const char* TypeName() const;

    // Each of these requires the matching Is...() to hold.
    bool Bool() const { return e_.get_bool().value_unsafe(); }
    std::string_view String() const { return e_.get_string().value_unsafe(); }
    int64_t Int64() const { return e_.get_int64().value_unsafe(); }
    uint64_t UInt64() const { return e_.get_uint64().value_unsafe(); }
    double Double() const { return e_.get_double().value_unsafe(); } // any number
    simdjson::dom::array Array() const { return e_.get_array().value_unsafe(); }
    simdjson::dom::object Object() const { return e_.get_object().value_unsafe(); }

    // The last member of that key in an object (a repeated key's last value wins); false when
    // there is none or this is not an object.
    bool Find(std::string_view key, JsonElement& out) const;

    const simdjson::dom::element& raw() const { return e_; }

private:
    simdjson::dom::element e_;
};

// Owns one parse. Parsers and their buffers are reused on the same thread.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // False with `error` set ("JSON parse error at byte 7: ...") when the text is not JSON.
    // Parsing again invalidates every element of the previous parse.
    bool Parse(std::string_view text, std::string& error);
    JsonElement Root() const { return root_; }

    struct Slot; // a parser and its buffers

private:
    Slot* slot_;
    JsonElement root_;
};

} // namespace engine
