/*
 * Checks that records survive the way to JSON text and back, and that bad texts are refused with a
 * message naming the place. The small records at the top list their fields with LH_JSON_FIELDS,
 * while Vec2Like supplies its own JsonTraits. The tests write them with ToJson and read them with
 * FromJson, which returns a value or an error, or with FromJsonOverwrite, which fills an existing
 * record. Many defaults are deliberately not zero, so a field left alone can be told from one that
 * was read.
 */
#include "platform/json/JsonMath.h"
#include "platform/json/JsonUtility.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace {

using engine::JsonUtility;

// Written as its number and not its name, so Quiz appears as 3 in the text. The gaps between the
// values show that it is not the position in the list that counts.
enum class Kind : int32_t { None = 0, Quiz = 3, Video = 9 };

struct Pose {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;
    LH_JSON_FIELDS(Pose, x, y, z)
};

struct Lesson {
    std::string Id;
    int32_t Score = -1;
    bool Done = false;
    Kind Type = Kind::None;
    std::vector<int32_t> Attempts;
    LH_JSON_FIELDS(Lesson, Id, Score, Done, Type, Attempts)
};

// Covers the kinds of field together: text, numbers, a nested record, lists of records and of
// strings, and an optional record.
struct Profile {
    std::string Name = "guest";
    int64_t Points = 0;
    double Ratio = 0.5;
    Pose Where;
    std::vector<Lesson> Lessons;
    std::vector<std::string> Tags;
    std::optional<Pose> Home;
    LH_JSON_FIELDS(Profile, Name, Points, Ratio, Where, Lessons, Tags, Home)
};

// Vector3 has no field list here; its layout comes from JsonMath.h.
struct WithPose {
    engine::Vector3 At;
    LH_JSON_FIELDS(WithPose, At)
};

struct Scalar {
    float f = 0.f;
    LH_JSON_FIELDS(Scalar, f)
};

// A type with its own layout, as math types add theirs.
struct Vec2Like {
    float a = 0, b = 0;
};

} // namespace

// A specialisation cannot be declared inside the unnamed namespace, so that is closed before it
// and opened again after. It must also come before the first use, which is the WithTraits record
// below.
template <> struct engine::JsonTraits<Vec2Like> {
    static void Write(JsonWriter& w, const Vec2Like& v) {
        w.BeginArray();
        w.Float(v.a);
        w.Float(v.b);
        w.EndArray();
    }
    static bool Read(const JsonElement& j, Vec2Like& out, JsonReadContext& ctx) {
        // The size is checked first because the element access below relies on both entries being
        // there. Fail records the message and gives the false that ends the read.
        if (!j.IsArray() || j.Array().size() != 2) return ctx.Fail("expected a pair");
        // The second number is read only if the first succeeded, so the first error is the one
        // reported.
        return JsonTraits<float>::Read(JsonElement(j.Array().at(0).value()), out.a, ctx) &&
               JsonTraits<float>::Read(JsonElement(j.Array().at(1).value()), out.b, ctx);
    }
};

namespace {

struct WithTraits {
    Vec2Like Pair;
    LH_JSON_FIELDS(WithTraits, Pair)
};

Profile Sample() {
    Profile p;
    p.Name = "Zoë \"Z\" \\ line\nnext\t\x01";
    // This is 2^53 + 1, which a double cannot hold. An integer passed through floating point on
    // its way would come back as 9007199254740992.
    p.Points = 9007199254740993LL;
    p.Ratio = 0.25;
    p.Where = {1.5f, -2.f, 0.1f};
    p.Lessons = {{"a", 10, true, Kind::Quiz, {1, 2}}, {"b", -1, false, Kind::Video, {}}};
    p.Tags = {"x", "日本語", "emoji 😀"};
    p.Home = Pose{3.f, 4.f, 5.f};
    return p;
}

TEST(JsonUtility, WritesCompactFieldsInDeclarationOrder) {
    Profile p = Sample();
    // An empty optional is left out of the text altogether, not written as null.
    p.Home.reset();
    EXPECT_EQ(
        JsonUtility::ToJson(p),
        R"({"Name":"Zoë \"Z\" \\ line\nnext\t\u0001","Points":9007199254740993,"Ratio":0.25,)"
        R"("Where":{"x":1.5,"y":-2,"z":0.1},"Lessons":[{"Id":"a","Score":10,"Done":true,"Type":3,"Attempts":[1,2]},)"
        R"({"Id":"b","Score":-1,"Done":false,"Type":9,"Attempts":[]}],"Tags":["x","日本語","emoji 😀"]})");
}

TEST(JsonUtility, PrettyPrintIndentsByFourSpaces) {
    Lesson l{"a", 1, true, Kind::None, {}};
    // An empty list stays on one line even when the rest is indented.
    EXPECT_EQ(
        JsonUtility::ToJson(l, true),
        "{\n    \"Id\": \"a\",\n    \"Score\": 1,\n    \"Done\": true,\n    \"Type\": 0,\n    \"Attempts\": []\n}");
    Lesson back = JsonUtility::FromJson<Lesson>(JsonUtility::ToJson(l, true)).value();
    EXPECT_EQ(back.Id, "a");
}

TEST(JsonUtility, RoundTripsEveryFieldKind) {
    Profile p = Sample();
    auto text = JsonUtility::ToJson(p);
    auto back = JsonUtility::FromJson<Profile>(text);
    ASSERT_TRUE(back) << back.error();
    // The records have no comparison operator, so their texts are compared. A field lost in both
    // directions would go unnoticed that way, which is why some values are checked directly below.
    EXPECT_EQ(JsonUtility::ToJson(*back), text);
    ASSERT_TRUE(back->Home.has_value());
    EXPECT_EQ(back->Home->z, 5.f);
    EXPECT_EQ(back->Points, 9007199254740993LL);
    EXPECT_EQ(back->Lessons[1].Type, Kind::Video);
}

TEST(JsonUtility, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // A null for the nested record counts like a missing key. The new list element starts from the
    // defaults of Lesson, so its Score is -1 and not 0.
    auto r = JsonUtility::FromJson<Profile>(
        R"({"Points":7,"Extra":{"deep":[1,{"a":null}]},"Lessons":[{"Id":"q","Unknown":"x"}],"Where":null})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->Name, "guest");
    EXPECT_EQ(r->Points, 7);
    EXPECT_EQ(r->Ratio, 0.5);
    ASSERT_EQ(r->Lessons.size(), 1u);
    EXPECT_EQ(r->Lessons[0].Id, "q");
    EXPECT_EQ(r->Lessons[0].Score, -1);
    EXPECT_EQ(r->Where.x, 0.f);
    EXPECT_FALSE(r->Home.has_value());
}

TEST(JsonUtility, OptionalRecordIsAbsentWhenMissingOrNullAndLeftOutWhenWritten) {
    EXPECT_FALSE(JsonUtility::FromJson<Profile>(R"({"Home":null})")->Home.has_value());
    // A present object creates the optional record from its defaults and then fills in what the
    // text names, so x is 0.
    auto present = JsonUtility::FromJson<Profile>(R"({"Home":{"y":2}})");
    ASSERT_TRUE(present->Home.has_value());
    EXPECT_EQ(present->Home->y, 2.f);
    EXPECT_EQ(present->Home->x, 0.f);

    Profile p;
    EXPECT_EQ(JsonUtility::ToJson(p).find("Home"), std::string::npos);
}

TEST(JsonUtility, FloatsWriteShortestTextThatReadsBackExactly) {
    // Chosen for the edges: negative zero, the smallest normal and subnormal values, and 16777217,
    // which a float can only hold as 16777216.
    const float values[] = {0.1f,   1.f,         -0.f,  1e-7f, 3.4e38f, 16777217.f, 0.3333333f, 1.17549435e-38f,
                            1e-45f, 123456.789f, -2.5f, 100.f};
    for (float f : values) {
        auto text = JsonUtility::ToJson(Scalar{f});
        auto back = JsonUtility::FromJson<Scalar>(text);
        ASSERT_TRUE(back) << text;
        // Comparing the bytes tells -0 from 0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&back->f, &f, sizeof f), 0) << text;
    }
    EXPECT_EQ(JsonUtility::ToJson(Scalar{0.1f}), R"({"f":0.1})");
    EXPECT_EQ(JsonUtility::ToJson(Scalar{1.f}), R"({"f":1})");
    EXPECT_EQ(JsonUtility::ToJson(Scalar{1e-7f}), R"({"f":1e-07})");
}

TEST(JsonUtility, NonFiniteFloatsRoundTripAsWords) {
    // JSON has no number for infinity or NaN, so they are written as strings, and a float field
    // accepts these words back.
    EXPECT_EQ(JsonUtility::ToJson(Scalar{INFINITY}), R"({"f":"Infinity"})");
    // NaN is not equal to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(JsonUtility::FromJson<Scalar>(JsonUtility::ToJson(Scalar{NAN}))->f));
    EXPECT_EQ(JsonUtility::FromJson<Scalar>(R"({"f":"-Infinity"})")->f, -INFINITY);
}

TEST(JsonUtility, InvalidUtf8InARecordIsWrittenAsReplacementCharacters) {
    Lesson l;
    // The literal is split because a hex escape takes as many hex digits as follow, and the b
    // would be read as part of it. The final byte starts a two-byte character that never ends, and
    // is replaced as well.
    l.Id = "a\xff"
           "b\xc3";
    auto text = JsonUtility::ToJson(l);
    auto back = JsonUtility::FromJson<Lesson>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->Id, "a\xEF\xBF\xBD"
                        "b\xEF\xBF\xBD");
}

TEST(JsonUtility, EscapedUnicodeInInputIsDecoded) {
    auto r = JsonUtility::FromJson<Lesson>(R"({"Id":"\u00e9\ud83d\ude00\n"})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->Id, "é😀\n");
}

struct BadCase {
    const char* text;
    const char* expectInError;
};

TEST(JsonUtility, BadTextsGiveErrorsNamingTheProblem) {
    // Errors within a record give the path of the field, with list positions counted from 0.
    // Syntax errors give a byte offset, also from 0: in {"Name":"x",} the comma is byte 11, so the
    // brace that should not follow it is byte 12. The score 2147483648 is one above the largest
    // int32_t.
    const BadCase cases[] = {
        {"", "empty"},
        {"   \n", "empty"},
        {"{", "parse error"},
        {R"({"Name":"x",})", "parse error"},
        {R"({"Name":'x'})", "parse error"},
        {"[1,2]", "object type"},
        {"42", "object type"},
        {"null", "object type"},
        {"{\"Name\":\"\xff\"}", "parse error"},
        {R"({"Name":5})", "at Name: expected a string, got number"},
        {R"({"Points":"5"})", "at Points: expected an integer"},
        {R"({"Points":1.5})", "at Points: expected an integer, got a fraction"},
        {R"({"Where":{"y":true}})", "at Where.y: expected a number, got boolean"},
        {R"({"Where":[1,2,3]})", "at Where: expected an object, got array"},
        {R"({"Lessons":[{"Id":"a"},{"Score":2147483648}]})",
         "at Lessons[1].Score: the number 2147483648 is out of range"},
        {R"({"Lessons":[{"Done":1}]})", "at Lessons[0].Done: expected a boolean"},
        {R"({"Lessons":{"Id":"a"}})", "at Lessons: expected an array, got object"},
        {R"({"Lessons":[{"Attempts":[1,"2"]}]})", "at Lessons[0].Attempts[1]: expected an integer"},
        {R"({"Tags":[null]})", "at Tags[0]: expected a string, got null"},
        {R"({"Home":{"x":1e39}})", "at Home.x: the number is out of range"},
        {R"({"Name":null})", "at Name: expected a string, got null"},
        {R"({"Name":"x",})", "at byte 12"},
        {"\xEF\xBB\xBF{,}", "at byte 4"},            // offsets count the byte order mark
        {"\xEF\xBB\xBF\xEF\xBB\xBF{}", "at byte 3"}, // only one is skipped
        {R"({"Name":"x"} {})", "at byte 13"},
        {R"({"Points":123456789012345678901234})", "at Points: the number is out of range"},
        {R"({"Points":1e400})", "at byte 10: the number is too large"},
    };
    for (const auto& c : cases) {
        auto r = JsonUtility::FromJson<Profile>(c.text);
        EXPECT_FALSE(r) << c.text;
        // Looks for a part of the message, so a case needs to spell out no more than what matters
        // to it.
        EXPECT_NE(r.error().find(c.expectInError), std::string::npos) << c.text << " -> " << r.error();
    }
}

TEST(JsonUtility, OverwriteKeepsAbsentFieldsAndLeavesTargetUntouchedOnError) {
    Profile p = Sample();
    // Here null has an effect: it clears the optional, whereas leaving the key out would have kept
    // it.
    ASSERT_TRUE(JsonUtility::FromJsonOverwrite(R"({"Points":1,"Where":{"x":9},"Home":null})", p));
    EXPECT_EQ(p.Name, Sample().Name);
    EXPECT_EQ(p.Points, 1);
    EXPECT_EQ(p.Where.x, 9.f);
    EXPECT_EQ(p.Where.z, 0.1f); // nested records are overwritten field by field
    EXPECT_FALSE(p.Home.has_value());
    EXPECT_EQ(p.Lessons.size(), 2u);

    Profile before = p;
    // Name is valid and comes before the failing Score, so filling the target directly would leave
    // "changed" behind. A failed read must change nothing at all.
    auto status = JsonUtility::FromJsonOverwrite(R"({"Name":"changed","Lessons":[{"Score":"bad"}]})", p);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("Lessons[0].Score"), std::string::npos);
    EXPECT_EQ(JsonUtility::ToJson(p), JsonUtility::ToJson(before));
}

TEST(JsonUtility, TypesAddTheirOwnLayoutThroughTraits) {
    WithTraits t{{1.5f, 2.f}};
    EXPECT_EQ(JsonUtility::ToJson(t), R"({"Pair":[1.5,2]})");
    auto back = JsonUtility::FromJson<WithTraits>(R"({"Pair":[3,4]})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Pair.b, 4.f);
    // One entry instead of two is refused by the size check in the traits.
    EXPECT_FALSE(JsonUtility::FromJson<WithTraits>(R"({"Pair":[3]})"));
}

TEST(JsonUtility, IntegersAcceptWholeFloatsAndCheckRange) {
    // A local class can have neither member templates nor static data members, so LH_JSON_FIELDS
    // has to work without them.
    struct Ints {
        int32_t i = 0;
        uint32_t u = 0;
        int64_t l = 0;
        LH_JSON_FIELDS(Ints, i, u, l)
    };
    // The values are the outermost ones each type can hold; the cases below step just past them.
    auto r = JsonUtility::FromJson<Ints>(R"({"i":-2147483648,"u":4294967295,"l":-9223372036854775808})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->i, INT32_MIN);
    EXPECT_EQ(r->u, UINT32_MAX);
    EXPECT_EQ(r->l, INT64_MIN);
    // A number written with a fraction part is accepted if it is whole. 1e300 below is whole too,
    // but too large.
    EXPECT_EQ(JsonUtility::FromJson<Ints>(R"({"i":3.0})")->i, 3);
    EXPECT_FALSE(JsonUtility::FromJson<Ints>(R"({"u":-1})"));
    EXPECT_FALSE(JsonUtility::FromJson<Ints>(R"({"u":4294967296})"));
    EXPECT_FALSE(JsonUtility::FromJson<Ints>(R"({"i":1e300})"));
}

// Texts the reader takes or refuses outside the fast path, each as the earlier reader did.
TEST(JsonUtility, AcceptsAndRefusesTheSameTextsAsBefore) {
    struct Case {
        std::string text;
        bool accepted;
    };
    // The texts with a NUL are given with their length, since they would otherwise be cut off
    // there. After the closing brace a NUL ends the text, but inside a string it is refused. Large
    // integers under an unused key are accepted and 1e-400 may shrink to zero, while 1e400 has no
    // finite value. Lone surrogates, a leading zero and malformed UTF-8 are refused.
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"Name\":\"bom\"}", true},
        {std::string("{\"Name\":\"x\"}\0 anything after a NUL", 33), true},
        {std::string("{\"Name\":\"x\0\"}", 13), false},
        {R"({"Other":123456789012345678901234567890,"Name":"x"})", true},
        {R"({"Other":-9223372036854775809})", true},
        {R"({"Other":18446744073709551615})", true},
        {R"({"Other":1e-400})", true},
        // Malformed values under keys no field asks for still refuse the text.
        {R"({"Other":[1,],"Name":"x"})", false},
        {R"({"Other":"\ud800","Name":"x"})", false},
        {R"({"Other":"\udc00x"})", false},
        {R"({"Other":1e400})", false},
        {R"({"Other":01})", false},
        {"{\"Other\":\"\x01\"}", false},
        {"{\"Other\":\"\xC0\x80\"}", false},
        {"{\"Other\":\"\xED\xA0\x80\"}", false},
        {"\f{}", false},
        {R"({"Other":"\uD834\uDD1E"})", true},
    };
    for (const auto& c : cases) {
        auto r = JsonUtility::FromJson<Profile>(c.text);
        EXPECT_EQ(r.ok(), c.accepted) << c.text << " -> " << r.error();
    }
}

TEST(JsonUtility, AnIntegerBeyond64BitsReadsAsANumber) {
    auto r =
        JsonUtility::FromJson<Profile>(R"({"Ratio":-123456789012345678901234567890,"Points":-9223372036854775808})");
    ASSERT_TRUE(r) << r.error();
    // The integer is rounded to the nearest double. Points beside it is the lowest 64-bit value
    // and stays exact.
    EXPECT_EQ(r->Ratio, -1.2345678901234568e29);
    EXPECT_EQ(r->Points, INT64_MIN);
}

TEST(JsonUtility, NestingDeeperThan1024IsRefusedWithItsOffset) {
    auto nested = [](int depth) {
        // The outer object is the first level, so depth - 1 arrays go inside it.
        std::string inner(static_cast<size_t>(depth - 1), '[');
        inner.append(static_cast<size_t>(depth - 1), ']');
        return "{\"Other\":" + inner + "}";
    };
    EXPECT_TRUE(JsonUtility::FromJson<Profile>(nested(1024)));
    auto r = JsonUtility::FromJson<Profile>(nested(1025));
    ASSERT_FALSE(r);
    // The arrays start at byte 9, after {"Other":, and the 1024th bracket, which opens level 1025,
    // is at 9 + 1023 = 1032.
    EXPECT_NE(r.error().find("at byte 1032: nesting deeper than 1024"), std::string::npos) << r.error();
}

TEST(JsonUtility, ARepeatedKeyCountsOnceWithItsLastValue) {
    // The first value would fail; a nested record takes the last value alone, not a merge.
    auto r = JsonUtility::FromJson<Profile>(
        R"({"Name":5,"Where":{"x":1,"y":2},"Name":"last","Where":{"z":3},"Where":{"y":4}})");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->Name, "last");
    EXPECT_EQ(r->Where.x, 0.f);
    EXPECT_EQ(r->Where.y, 4.f);
    EXPECT_EQ(r->Where.z, 0.f);
    // The bad first value is skipped in the reader of Vector3 as well, not just in records with a
    // field list.
    auto pose = JsonUtility::FromJson<WithPose>(R"({"At":{"x":"bad","x":2}})");
    ASSERT_TRUE(pose) << pose.error();
    EXPECT_EQ(pose->At.x, 2.f);
    // Errors still come in the order the keys first appear.
    auto both = JsonUtility::FromJson<Profile>(R"({"Points":"a","Name":1,"Points":"b"})");
    // Both keys are wrong. Points appears first and is reported, although its last value stands
    // after Name.
    EXPECT_NE(both.error().find("at Points"), std::string::npos) << both.error();
}

TEST(JsonUtility, FloatsAtTheTopOfTheirRangeRoundTrip) {
    // The shortest text for FLT_MAX is 3.4028235e38, which is slightly more than FLT_MAX itself. A
    // range check made on the double before rounding to float would refuse it.
    for (float f : {FLT_MAX, -FLT_MAX, FLT_MIN, std::nextafter(FLT_MAX, 0.f)}) {
        auto back = JsonUtility::FromJson<Scalar>(JsonUtility::ToJson(Scalar{f}));
        ASSERT_TRUE(back) << f << ": " << back.error();
        EXPECT_EQ(back->f, f);
    }
    // Just below halfway to 2^128 still rounds to FLT_MAX; halfway rounds to infinity.
    EXPECT_EQ(JsonUtility::FromJson<Scalar>(R"({"f":3.40282356e38})")->f, FLT_MAX);
    EXPECT_FALSE(JsonUtility::FromJson<Scalar>(R"({"f":3.4028235677973366e38})"));
    EXPECT_FALSE(JsonUtility::FromJson<Scalar>(R"({"f":-3.5e38})"));
}

} // namespace
