// The reader against nlohmann-json, the reader it replaced: the same texts accepted, the same values.
#include "platform/json/JsonDocument.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

namespace {

using engine::JsonDocument;

// Texts near valid JSON, built from pieces that reach every rule the two readers must agree on.
std::string Mutated(std::mt19937& rng) {
    // The valid starting text already holds the difficult values: an integer beyond 64 bits, the
    // largest unsigned one, -0, escapes, raw UTF-8 and empty containers.
    static const std::string base =
        R"({"Id":"u-1","Name":"Zo\u00eb \"x\" 😀","Coins":-12,"Big":123456789012345678901234,"F":1.5e-3,)"
        R"("Arr":[1,2.0,-0,true,false,null,{"a":[[]],"b":{}}],"S":"\\\/\b\f\n\r\t","U":18446744073709551615})";
    // Besides punctuation there are halves of surrogate pairs, a control character, broken UTF-8,
    // a byte order mark and numbers out of range. The NUL is built with a count, because a plain
    // literal would end at it and give an empty string.
    static const std::string pieces[] = {"{",
                                         "}",
                                         "[",
                                         "]",
                                         "\"",
                                         ",",
                                         ":",
                                         "0",
                                         "7",
                                         "-",
                                         "+",
                                         ".",
                                         "e",
                                         " ",
                                         "\n",
                                         "\\",
                                         "\\u",
                                         "d800",
                                         "\\udc00",
                                         "\x01",
                                         std::string(1, '\0'),
                                         "\xff",
                                         "\xc3",
                                         "\xed\xa0\x80",
                                         "\xef\xbb\xbf",
                                         "tru",
                                         "null",
                                         "1e400",
                                         "-9223372036854775809"};
    std::string s = base;
    // One to three changes: enough to break a rule, few enough to leave part of the texts valid.
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) {
        // Position s.size() is allowed by insert, erase and replace, while anything beyond would
        // throw. The last two clip their length at the end of the text.
        size_t at = rng() % 8 == 0 ? s.size() : rng() % (s.size() + 1); // the end is where a NUL may be taken
        const std::string& piece = pieces[rng() % std::size(pieces)];
        switch (rng() % 3) {
        case 0: s.insert(at, piece); break;
        case 1: s.erase(at, 1 + rng() % 3); break;
        default: s.replace(at, piece.size(), piece);
        }
    }
    return s;
}

TEST(JsonDocument, AcceptsWhatTheEarlierReaderAcceptedWithTheSameValues) {
    // The seed is fixed and the standard defines this generator's output, so a failing text comes
    // up again on the next run.
    std::mt19937 rng(20261227);
    int accepted = 0;
    for (int i = 0; i < 8000; ++i) {
        std::string text = Mutated(rng);
        // The ordered variant keeps the keys as they came, so the comparison below also covers
        // their order.
        nlohmann::ordered_json expected;
        bool before = true;
        try {
            expected = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::exception&) { before = false; }
        JsonDocument doc;
        std::string error;
        bool now = doc.Parse(text, error);
        ASSERT_EQ(now, before) << text << " -> " << error;
        if (!now) {
            // A refused text must report its position, with this prefix at the very start of the
            // message.
            EXPECT_EQ(error.rfind("JSON parse error at byte ", 0), 0u) << error;
            continue;
        }
        ++accepted;
        // The parsed document is written out again and read by the other library, so that both
        // sides of the comparison have the same type.
        EXPECT_EQ(nlohmann::ordered_json::parse(simdjson::to_string(doc.Root().raw())), expected) << text;
    }
    EXPECT_GT(accepted, 500); // the mutations keep enough texts valid to compare values
}

} // namespace
