// CSV text into rows: quotes, line ends, the end-of-text rules; and the typed record list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lessons/CsvParser.h"
#include "lessons/CsvRecordList.h"

namespace lh {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Runs the parser and collects its rows, so that a whole text can be compared with the expected
// table in one go. The parser hands over one row at a time through a callback and reuses the same
// field list, which is why each row is copied here before it is kept. The row numbers must count
// up from 0 without gaps. The record list is tested separately, with plain integers as records.
Rows ParseAll(const std::string& text) {
    Rows rows;
    CsvParser::Parse(text, CsvRowHandler([&rows](int index, const std::vector<std::string>& fields) {
                         EXPECT_EQ(index, static_cast<int>(rows.size()));
                         rows.push_back(fields);
                     }));
    return rows;
}

TEST(CsvParserTest, RowsAndFieldsFollowTheQuotingAndEndOfTextRules) {
    // A doubled quote is replaced by this constant, so the expected text is built from it and does
    // not assume a plain quote mark.
    const std::string q(CsvParser::CsvEscapedQuote);
    struct Case {
        const char* name;
        std::string text;
        Rows expected;
    };
    // A line feed closes a pending field even when it is empty, but the end of the text does not:
    // "a,b,\n" gives three fields and "a,b," two. Likewise "\n" is one row and empty text is none.
    const Case cases[] = {
        {"a final line feed", "a,b\n", {{"a", "b"}}},
        {"no final line feed", "a,b", {{"a", "b"}}},
        {"quoted comma and line feed stay", "\"x,y\nz\",w\n", {{"x,y\nz", "w"}}},
        {"doubled quote inside quotes", "\"say \"\"hi\"\"\"", {{"say " + q + "hi" + q}}},
        {"trailing comma at the very end adds no field", "a,b,", {{"a", "b"}}},
        {"a trailing comma before a line feed does", "a,b,\n", {{"a", "b", ""}}},
        {"CR LF like LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"empty text", "", {}},
        {"unterminated quote keeps the rest", "a,\"b,c\nd", {{"a", "b,c\nd"}}},
        {"empty fields between commas", "a,,b\n,\n", {{"a", "", "b"}, {"", ""}}},
        {"ending in b CR", "a,b\r", {{"a", "b"}}},
        {"a closing quote as the last character", "a,\"b\"", {{"a", "b"}}},
        {"a lone line feed is one empty row", "\n", {{""}}},
        {"tabs and spaces are kept", " a\t, b ", {{" a\t", " b "}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseAll(c.text), c.expected) << c.name;
}

TEST(CsvParserTest, TheFieldListIsReusedAndAMissingFileDeliversNothing) {
    const std::vector<std::string>* seen = nullptr;
    bool same = true;
    CsvParser::Parse("a\nb\nc\n", CsvRowHandler([&](int, const std::vector<std::string>& fields) {
                         // Comparing addresses shows that a handler may not keep the reference for
                         // later: the next row overwrites it.
                         if (seen && seen != &fields) same = false;
                         seen = &fields;
                     }));
    EXPECT_TRUE(same);

    int rows = 0;
    CsvParser::ParseFile("/nonexistent/table.csv",
                         CsvRowHandler([&](int, const std::vector<std::string>&) { ++rows; }));
    EXPECT_EQ(rows, 0);
}

TEST(CsvRecordListTest, ItemOutOfRangeAndAnEmptySetRaiseAndChangeNothing) {
    CsvRecordList<int> list;
    list.Add(7);
    list.Add(8);
    EXPECT_EQ(list.Item(1), 8);
    // With two records the valid indexes are 0 and 1, so these are the nearest bad ones on either
    // side.
    for (int bad : {-1, 2}) {
        try {
            list.Item(bad);
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()), CsvRecordList<int>::CsvIndexErrorText);
        }
    }
    try {
        list.SetAll({});
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) { EXPECT_EQ(std::string(e.what()), CsvRecordList<int>::CsvEmptySetText); }
    // The refused empty set must leave the two old records in place.
    EXPECT_EQ(list.Count(), 2);
    // Setting replaces and does not append, or the count would be 5.
    list.SetAll({3, 2, 1});
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0), 3);
}

} // namespace
} // namespace lh
