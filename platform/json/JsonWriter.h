// Writes JSON text straight into a string, compact or indented, with no document tree between.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter {
public:
    // Indented writing puts `indent` before each line once per level.
    // Calls must nest and alternate as JSON does (a Key before each member's value): nothing is
    // checked, and an End without its Begin is undefined.
    explicit JsonWriter(bool pretty = false, size_t reserve = 256, std::string_view indent = "    ");

    void Null();
    void Bool(bool value);
    void Int(int64_t value);
    void UInt(uint64_t value);
    // The shortest text that reads back as the same float ("0.1", "1", "1e-07"); NaN and the
    // infinities, which JSON cannot hold as numbers, are written as "NaN", "Infinity", "-Infinity".
    void Float(float value);
    void Double(double value);
    // Any UTF-8; a byte that is not part of a well-formed sequence is written as U+FFFD.
    void String(std::string_view value);

    void BeginObject();
    // `name` is written as it is: field names are plain identifiers.
    void Key(std::string_view name);
    // Any key text, escaped as String escapes it.
    void KeyString(std::string_view key);
    // A value that is already JSON text (compact, as this writer writes it).
    void Raw(std::string_view json);
    void EndObject();
    void BeginArray();
    void EndArray();

    std::string& Text() { return out_; }
    // Hands the text over; the writer is spent.
    std::string Take() { return std::move(out_); }

    // Compact text as this writer writes it, laid out as its indented form would be, with `unit`
    // for each level.
    static std::string Indent(std::string_view compact, std::string_view unit = "    ");

private:
    void BeforeValue();
    void NewLine(size_t depth);
    void Close(char bracket);
    void Escaped(std::string_view value);

    std::string out_;
    std::vector<uint32_t> counts_; // items written in each open container
    bool pretty_;
    std::string indent_;
    bool afterKey_ = false;
};

} // namespace engine
