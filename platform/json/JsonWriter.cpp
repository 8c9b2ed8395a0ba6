/*
 * Builds JSON text by appending to one string, out_. A stack, counts_, holds the number of members
 * written so far in each open array or object; it decides commas and, by its size, the indentation
 * depth. Each value first passes through BeforeValue, while keys place their own comma and set
 * afterKey_ so that the value behind them adds none. Callers must pair each Begin with its End and
 * follow each key with one value. Indent works apart from this state, on finished compact text.
 */
#include "platform/json/JsonWriter.h"

#include "platform/json/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr char Hex[] = "0123456789abcdef";

// JSON has no non-finite numbers, so they become quoted words, the same ones that ReadNonFinite
// accepts.
template <class F> void WriteReal(std::string& out, F value) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    if (value == 0 && std::signbit(value)) {
        out += "-0.0"; // "-0" would read back as the integer 0
        return;
    }
    // The shortest round-trip form of a double needs at most 24 characters, as in
    // -1.7976931348623157e+308. to_chars writes no terminator, so res.ptr marks the end.
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

} // namespace

JsonWriter::JsonWriter(bool pretty, size_t reserve, std::string_view indent) : pretty_(pretty), indent_(indent) {
    out_.reserve(reserve);
}

void JsonWriter::NewLine(size_t depth) {
    out_ += '\n';
    for (size_t i = 0; i < depth; ++i) out_ += indent_;
}

void JsonWriter::BeforeValue() {
    // Key or KeyString has already written the comma and line break for this value.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // A top-level value has no container, so it gets neither comma nor line break.
    if (counts_.empty()) return;
    // The count is tested before it grows: the first element sees 0 and gets no comma, the second
    // sees 1 and gets one.
    if (counts_.back()++ > 0) out_ += ',';
    if (pretty_) NewLine(counts_.size());
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::UInt(uint64_t value) {
    BeforeValue();
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, res.ptr);
}

void JsonWriter::Float(float value) {
    BeforeValue();
    WriteReal(out_, value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    WriteReal(out_, value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    Escaped(value);
}

// The text goes in as it stands, neither escaped nor re-indented, so it must already be one
// complete JSON value.
void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
}

void JsonWriter::Escaped(std::string_view value) {
    out_ += '"';
    // Bytes from runStart up to i need no change and are still uncopied; flush appends them in one
    // go before an escape and at the end.
    size_t runStart = 0;
    auto flush = [&](size_t end) { out_.append(value.data() + runStart, end - runStart); };
    for (size_t i = 0; i < value.size();) {
        auto c = static_cast<unsigned char>(value[i]);
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            // A length of 0 means no sequence is accepted at i; otherwise the whole sequence stays
            // in the run unescaped.
            size_t n = Utf8::SequenceLength(value, i);
            if (n > 0) {
                i += n;
                continue;
            }
            // Puts U+FFFD in place of this one byte and resumes at the next, so the output stays
            // valid UTF-8.
            flush(i);
            out_ += "\xEF\xBF\xBD";
            runStart = ++i;
            continue;
        }
        flush(i);
        switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        default:
            out_ += "\\u00";
            out_ += Hex[c >> 4];
            out_ += Hex[c & 0xF];
        }
        runStart = ++i;
    }
    flush(value.size());
    out_ += '"';
}

void JsonWriter::BeginObject() {
    BeforeValue();
    out_ += '{';
    counts_.push_back(0);
}

// Needs an open object, and a name that needs no escaping, since it is copied as is; KeyString
// takes arbitrary keys.
void JsonWriter::Key(std::string_view name) {
    bool comma = counts_.back()++ > 0;
    afterKey_ = true;
    if (pretty_) {
        if (comma) out_ += ',';
        NewLine(counts_.size());
        out_ += '"';
        out_ += name;
        out_ += "\": ";
        return;
    }
    // One growth for the whole key: records write one for every field.
    size_t at = out_.size();
    // The 3 covers two quotes and the colon: a second key x takes 1 + 1 + 3 = 5 bytes, written as
    // ,"x": in place.
    out_.resize(at + (comma ? 1 : 0) + name.size() + 3);
    char* p = out_.data() + at;
    if (comma) *p++ = ',';
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    *p++ = '"';
    *p = ':';
}

void JsonWriter::KeyString(std::string_view key) {
    if (counts_.back()++ > 0) out_ += ',';
    if (pretty_) NewLine(counts_.size());
    Escaped(key);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
}

// Expects well-formed compact JSON: whitespace outside strings would be copied through on top of
// the added breaks.
std::string JsonWriter::Indent(std::string_view compact, std::string_view unit) {
    std::string out;
    out.reserve(compact.size() * 2);
    size_t depth = 0;
    auto newLine = [&] {
        out += '\n';
        for (size_t i = 0; i < depth; ++i) out += unit;
    };
    for (size_t i = 0; i < compact.size(); ++i) {
        char c = compact[i];
        switch (c) {
        case '"': {
            // Copy the string whole; only an escaped quote or backslash can hide its end.
            size_t end = i + 1;
            while (end < compact.size() && compact[end] != '"') end += compact[end] == '\\' ? 2 : 1;
            // Brackets, commas and colons inside the string are thereby skipped. substr stops at
            // the end of the text if end has run past it.
            out.append(compact.substr(i, end + 1 - i));
            i = end;
            break;
        }
        case '{':
        case '[':
            out += c;
            // An empty pair stays together as {} or [], matching what Close writes in pretty mode.
            if (i + 1 < compact.size() && (compact[i + 1] == '}' || compact[i + 1] == ']')) {
                out += compact[++i];
                break;
            }
            ++depth;
            newLine();
            break;
        case '}':
        case ']':
            // Depth drops before the line break so that the bracket lines up with the line that
            // opened it.
            --depth;
            newLine();
            out += c;
            break;
        case ',':
            out += c;
            newLine();
            break;
        case ':': out += ": "; break;
        default: out += c;
        }
    }
    return out;
}

void JsonWriter::Close(char bracket) {
    // Read before the pop, which discards this container's count. The line break comes after the
    // pop, so the bracket is indented at the parent's depth.
    bool any = counts_.back() > 0;
    counts_.pop_back();
    if (pretty_ && any) NewLine(counts_.size());
    out_ += bracket;
}

void JsonWriter::EndObject() { Close('}'); }

void JsonWriter::BeginArray() {
    BeforeValue();
    out_ += '[';
    counts_.push_back(0);
}

void JsonWriter::EndArray() { Close(']'); }

} // namespace engine
