// Splits comma-separated text into rows of fields, handing each row on as soon as it is complete.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Action.h"

namespace lh {

// The row index (from 0) and the row's fields. The list is reused for the next row: a handler
// that keeps the fields copies them.
using CsvRowHandler = engine::Action<int, const std::vector<std::string>&>;

class CsvParser {
public:
    // What a doubled quote inside a quoted field stands for.
    static constexpr std::string_view CsvEscapedQuote = "\"";

    // Quotes group commas and line feeds into a field; carriage returns are dropped everywhere;
    // fields are not trimmed. A text ending in a line feed delivers no further row, a comma at the
    // very end adds no empty field, and an unterminated quote keeps the rest of the text in one field.
    static void Parse(std::string_view text, const CsvRowHandler& handler);
    // A missing or unreadable file logs an error and delivers no row.
    static void ParseFile(const std::string& path, const CsvRowHandler& handler);
};

} // namespace lh
