// The CSV reader: one buffer and one field list for the whole text.
#include "lessons/CsvParser.h"

#include "platform/prefs/Files.h"

namespace lh {

void CsvParser::Parse(std::string_view text, const CsvRowHandler& handler) {
    std::string field;
    std::vector<std::string> fields;
    bool quoted = false;
    int row = 0;
    // Something of a row has been read since the last row ended (carriage returns do not count).
    bool rowOpen = false;
    // The last character read ended its field (a comma outside quotes): the end of the text then
    // closes the row without a further, empty field.
    bool fieldEnded = false;

    auto endField = [&] {
        fields.push_back(field);
        field.clear();
    };
    auto endRow = [&] {
        handler(row, fields);
        ++row;
        fields.clear();
        rowOpen = false;
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') continue;
        rowOpen = true;
        fieldEnded = false;
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                field += CsvEscapedQuote;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            endField();
            fieldEnded = true;
        } else if (c == '\n' && !quoted) {
            endField();
            endRow();
        } else {
            field += c;
        }
    }
    if (!rowOpen) return;
    if (!fieldEnded) endField();
    endRow();
}

void CsvParser::ParseFile(const std::string& path, const CsvRowHandler& handler) {
    std::optional<std::string> text = engine::File::ReadAllText(path);
    if (!text) return; // the file layer has logged why
    Parse(*text, handler);
}

} // namespace lh
