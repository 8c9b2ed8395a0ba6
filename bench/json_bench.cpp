// JSON round trip of a large user-shaped record through JsonUtility against a raw simdjson DOM
// parse plus a raw RapidJSON Writer of the same values, measured side by side in one benchmark so
// the ratio holds on a busy machine; reading time against the number of keys in a record; and
// graph file loading against the number of nodes.
#include "platform/graph/NodeGraph.h"
#include "platform/json/JsonUtility.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <chrono>

namespace {

// Builds its inputs in memory, from typed records or hand-joined strings, and times reading them
// back. The user text goes through RecordRoundTrip, which turns it into a BenchUser and back, and
// through RawBaseline, which parses it to a DOM that WriteRaw walks into a writer. ManyKeysText
// and GraphText scale one input size so that a per-item counter shows how cost grows. Input is
// prepared before the timed loops, and a failed read aborts the program, so no figure comes from
// an error path.
struct BenchPose {
    float x = 0, y = 0, z = 0;
    LH_JSON_FIELDS(BenchPose, x, y, z)
};

// UserText fills this by position in a braced list, so the order of the fields matters.
struct BenchStep {
    std::string StepId;
    int32_t Score = 0;
    bool Completed = false;
    float Seconds = 0;
    std::vector<int32_t> Answers;
    LH_JSON_FIELDS(BenchStep, StepId, Score, Completed, Seconds, Answers)
};

struct BenchCourse {
    std::string CourseId;
    std::string Title;
    int32_t Stars = 0;
    BenchPose Position;
    std::vector<BenchStep> Steps;
    std::vector<std::string> Badges;
    LH_JSON_FIELDS(BenchCourse, CourseId, Title, Stars, Position, Steps, Badges)
};

// Also filled by position: {3, 7, "#ffaa00"} sets Body, Hat and Colour.
struct BenchAvatar {
    int32_t Body = 0;
    int32_t Hat = 0;
    std::string Colour;
    LH_JSON_FIELDS(BenchAvatar, Body, Hat, Colour)
};

// The root record. UserText sets Avatar, while UserTextHead leaves it empty.
struct BenchUser {
    std::string UserId;
    std::string DisplayName;
    int64_t Coins = 0;
    std::optional<BenchAvatar> Avatar;
    std::vector<BenchCourse> Courses;
    std::vector<std::string> Log;
    LH_JSON_FIELDS(BenchUser, UserId, DisplayName, Coins, Avatar, Courses, Log)
};

const std::string& UserText() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Callers fetch it before their loops, which keeps the building out of their
    // timings.
    static const std::string text = [] {
        BenchUser u;
        u.UserId = "u-000123";
        // The non-ASCII letter here and the dash in the course titles put multi-byte UTF-8 into
        // the strings.
        u.DisplayName = "Zoë Example";
        u.Coins = 123456;
        u.Avatar = BenchAvatar{3, 7, "#ffaa00"};
        for (int c = 0; c < 100; ++c) {
            BenchCourse course;
            course.CourseId = "course-" + std::to_string(c);
            course.Title = "Course number " + std::to_string(c) + " — geometry";
            course.Stars = c % 4;
            course.Position = {c * 0.1f, 1.5f, -c * 2.25f};
            for (int s = 0; s < 30; ++s) {
                // For s = 2 this gives "step-2", score 6, completed, 2.74 seconds and answers 1,
                // 2, 2, 14. With 30 steps in each of 100 courses, the text holds 3000 of them.
                BenchStep step{"step-" + std::to_string(s), s * 3, s % 2 == 0, s * 1.37f, {1, 2, s, s * 7}};
                course.Steps.push_back(std::move(step));
            }
            course.Badges = {"first", "streak", "perfect"};
            u.Courses.push_back(std::move(course));
        }
        // The quotes inside each entry have to be escaped in the JSON, so reading and writing both
        // meet escapes.
        for (int i = 0; i < 500; ++i) u.Log.push_back("event " + std::to_string(i) + " \"done\"");
        return engine::JsonUtility::ToJson(u);
    }();
    return text;
}

// A small user record without its closing brace.
std::string UserTextHead() {
    BenchUser u;
    u.UserId = "u-000123";
    u.DisplayName = "Many keys";
    u.Coins = 7;
    std::string text = engine::JsonUtility::ToJson(u);
    // Relies on ToJson ending its output with the closing brace and nothing after it. ManyKeysText
    // appends more members and then puts the brace back.
    text.pop_back();
    return text;
}

// The values as the parser holds them, written as they come (doubles at RapidJSON's 17 digits).
void WriteRaw(rapidjson::Writer<rapidjson::StringBuffer>& w, simdjson::dom::element e) {
    using Type = simdjson::dom::element_type;
    // Calls itself for members and items, so its depth follows the nesting of the document.
    switch (e.type()) {
    case Type::OBJECT: {
        simdjson::dom::object object;
        // A get into a variable returns an error code, where nonzero means failure.
        if (e.get(object)) std::abort();
        w.StartObject();
        for (auto member : object) {
            w.Key(member.key.data(), static_cast<rapidjson::SizeType>(member.key.size()));
            WriteRaw(w, member.value);
        }
        w.EndObject();
        break;
    }
    case Type::ARRAY: {
        simdjson::dom::array array;
        if (e.get(array)) std::abort();
        w.StartArray();
        for (auto item : array) WriteRaw(w, item);
        w.EndArray();
        break;
    }
    case Type::STRING: {
        // The unchecked access is valid because the switch has already established the type; the
        // same goes for the scalar cases below. The view points into the parser's storage, so it
        // must be written before the next parse.
        std::string_view s = e.get_string().value_unsafe();
        w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        break;
    }
    case Type::INT64: w.Int64(e.get_int64().value_unsafe()); break;
    // The parser reports an integer as unsigned only when it is too large for int64.
    case Type::UINT64: w.Uint64(e.get_uint64().value_unsafe()); break;
    case Type::DOUBLE: w.Double(e.get_double().value_unsafe()); break;
    case Type::BOOL: w.Bool(e.get_bool().value_unsafe()); break;
    case Type::NULL_VALUE: w.Null(); break;
    }
}

struct RawBaseline {
    simdjson::dom::parser parser; // reused, as a caller of the raw library would
    simdjson::padded_string text;
    // Copies the text into a buffer with the spare bytes simdjson needs past the end, once and
    // outside the timed part.
    explicit RawBaseline(const std::string& t) : text(t) {}
    void Run() {
        // Refers to the document held by the parser, so it is valid only until the next Run.
        simdjson::dom::element root;
        if (parser.parse(text).get(root)) std::abort();
        // A fresh buffer on each pass keeps the cost of growing the output in the baseline, as
        // RecordRoundTrip also produces a new string each time.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        WriteRaw(w, root);
        benchmark::DoNotOptimize(buffer.GetString());
    }
};

void RecordRoundTrip(const std::string& text) {
    auto user = engine::JsonUtility::FromJson<BenchUser>(text);
    if (!user) std::abort();
    auto out = engine::JsonUtility::ToJson(*user);
    benchmark::DoNotOptimize(out);
}

void BM_RawSimdjsonRapidJson(benchmark::State& state) {
    RawBaseline raw(UserText());
    for (auto _ : state) raw.Run();
    // Counts the input text once per pass and leaves out the output. BM_RecordRoundTrip does the
    // same, so their throughput figures can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * UserText().size()));
}
BENCHMARK(BM_RawSimdjsonRapidJson)->Unit(benchmark::kMicrosecond);

void BM_RecordRoundTrip(benchmark::State& state) {
    const auto& text = UserText();
    for (auto _ : state) RecordRoundTrip(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordRoundTrip)->Unit(benchmark::kMicrosecond);

// Both in each iteration, alternating, so drift hits them alike. Goal: ratio <= 1.5.
void BM_RoundTripRatioToRaw(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto& text = UserText();
    RawBaseline raw(text);
    Clock::duration rawTime{}, ours{};
    for (auto _ : state) {
        // The middle reading closes one span and opens the other, so no time between the two runs
        // goes unassigned.
        auto t0 = Clock::now();
        raw.Run();
        auto t1 = Clock::now();
        RecordRoundTrip(text);
        auto t2 = Clock::now();
        rawTime += t1 - t0;
        ours += t2 - t1;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(rawTime).count();
    state.counters["textKB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_RoundTripRatioToRaw)->Unit(benchmark::kMicrosecond);

// A user record carrying many keys it does not know: reading must stay linear in their number.
std::string ManyKeysText(int keys) {
    std::string text = UserTextHead();
    // Starts with a comma because the head ends right after a member. The first key appended is
    // "k100000" with value 0, and the offset keeps the names distinct and six digits long at the
    // sizes used here.
    for (int i = 0; i < keys; ++i) text += ",\"k" + std::to_string(100000 + i) + "\":" + std::to_string(i % 1000);
    return text + "}";
}

void BM_ReadManyKeys(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int keys = static_cast<int>(state.range(0));
    const std::string text = ManyKeysText(keys);
    Clock::duration spent{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto user = engine::JsonUtility::FromJson<BenchUser>(text);
        // Stops the clock before the check and before the record is destroyed, so only the reading
        // is measured.
        spent += Clock::now() - t0;
        if (!user) std::abort();
        benchmark::DoNotOptimize(user->Coins);
    }
    // Flat across the sizes when reading is linear.
    double ms = std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    // Scales to 10,000 keys: 8 ms for 40,000 keys is reported as 2.
    state.counters["msPer10kKeys"] = ms / (keys / 10000.0);
    state.counters["textKB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_ReadManyKeys)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The port names, the field name and the kind "Chain" registered in BM_LoadGraph must match the
// strings GraphText writes, or the load fails or skips what it should measure.
struct ChainNode : engine::Node {
    int32_t Weight = 0;
    ChainNode() {
        AddInputPort("enter");
        AddOutputPort("exit");
    }
    bool ReadFields(const engine::JsonValue& fields, std::string& error) override {
        return ReadField(fields, "Weight", Weight, error);
    }
};

// A chain of nodes, every one also linked from the first: one port holds n links.
std::string GraphText(int nodes) {
    std::string text = R"({"name":"chain","nodes":[)";
    // The separator goes before each item except the first. The std::string in the middle is what
    // makes + join text, as two character pointers cannot be added.
    for (int i = 0; i < nodes; ++i)
        text += (i ? "," : "") + std::string(R"({"id":"n)") + std::to_string(i) +
                R"(","kind":"Chain","fields":{"Weight":)" + std::to_string(i) + "}}";
    text += R"(],"connections":[)";
    for (int i = 1; i < nodes; ++i) {
        text += (i > 1 ? "," : "") + std::string(R"({"from":"n)") + std::to_string(i - 1) +
                R"(","fromPort":"exit","to":"n)" + std::to_string(i) + R"(","toPort":"enter"})";
        // Starts at node 2 because the chain already links n0 to n1. Three nodes give n0-n1, n1-n2
        // and n0-n2; in general n nodes, from two up, give 2n - 3 links, of which n - 1 leave n0.
        if (i > 1) text += R"(,{"from":"n0","fromPort":"exit","to":"n)" + std::to_string(i) + R"(","toPort":"enter"})";
    }
    return text + "]}";
}

void BM_LoadGraph(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int nodes = static_cast<int>(state.range(0));
    const std::string text = GraphText(nodes);
    engine::NodeFactory factory;
    factory.Register<ChainNode>("Chain");
    engine::Runtime::Reset();
    Clock::duration spent{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            // The inner scope destroys the graph before the Reset below, so its teardown is part
            // of the measured time.
            engine::NodeGraph graph;
            if (!graph.LoadFromJson(text, factory).ok()) std::abort();
            benchmark::DoNotOptimize(graph.NodeCount());
        }
        engine::Runtime::Reset(); // lets the destroyed nodes go
        spent += Clock::now() - t0;
    }
    double us = std::chrono::duration<double, std::micro>(spent).count() / static_cast<double>(state.iterations());
    // Dividing by nodes also serves for the links, whose number grows at about twice the node
    // count.
    state.counters["usPerNode"] = us / nodes; // flat across the sizes when loading is linear
}
BENCHMARK(BM_LoadGraph)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace
