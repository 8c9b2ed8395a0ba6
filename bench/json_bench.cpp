// JSON round trip of a large user-shaped record against a raw nlohmann parse + dump of the same
// text, measured side by side in one benchmark so the ratio holds on a busy machine.
#include "platform/json/JsonUtility.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct BenchPose {
    float x = 0, y = 0, z = 0;
    LH_JSON_FIELDS(BenchPose, x, y, z)
};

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

struct BenchAvatar {
    int32_t Body = 0;
    int32_t Hat = 0;
    std::string Colour;
    LH_JSON_FIELDS(BenchAvatar, Body, Hat, Colour)
};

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
    static const std::string text = [] {
        BenchUser u;
        u.UserId = "u-000123";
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
                BenchStep step{"step-" + std::to_string(s), s * 3, s % 2 == 0, s * 1.37f, {1, 2, s, s * 7}};
                course.Steps.push_back(std::move(step));
            }
            course.Badges = {"first", "streak", "perfect"};
            u.Courses.push_back(std::move(course));
        }
        for (int i = 0; i < 500; ++i) u.Log.push_back("event " + std::to_string(i) + " \"done\"");
        return engine::JsonUtility::ToJson(u);
    }();
    return text;
}

void RawParseDump(const std::string& text) {
    auto doc = nlohmann::ordered_json::parse(text);
    auto out = doc.dump();
    benchmark::DoNotOptimize(out);
}

void RecordRoundTrip(const std::string& text) {
    auto user = engine::JsonUtility::FromJson<BenchUser>(text);
    if (!user) std::abort();
    auto out = engine::JsonUtility::ToJson(*user);
    benchmark::DoNotOptimize(out);
}

void BM_RawParseDump(benchmark::State& state) {
    const auto& text = UserText();
    for (auto _ : state) RawParseDump(text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RawParseDump)->Unit(benchmark::kMicrosecond);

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
    Clock::duration raw{}, ours{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        RawParseDump(text);
        auto t1 = Clock::now();
        RecordRoundTrip(text);
        auto t2 = Clock::now();
        raw += t1 - t0;
        ours += t2 - t1;
    }
    state.counters["ratio"] = std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(raw).count();
    state.counters["textKB"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_RoundTripRatioToRaw)->Unit(benchmark::kMicrosecond);

} // namespace
