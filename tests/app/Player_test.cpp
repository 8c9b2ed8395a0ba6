// The headless player's own outcomes: bad scripts and unknown objects end with a clear message
// and a non-zero exit, before or without touching anything stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/Player.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempDir.h"

namespace {

using lh::app::Player;
using lh::app::PlayerOptions;

class PlayerRuns : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        lh::app::Trace::Clear();
        std::filesystem::create_directories(data.path() / "server");
    }
    PlayerOptions WithScript(const std::string& text) {
        std::ofstream(data.path() / "main-road.script") << text;
        PlayerOptions o;
        o.dataPath = data.path();
        o.quiet = true;
        o.maxGameSeconds = 60;
        return o;
    }
    lh::test::TempDir data;
};

TEST_F(PlayerRuns, ABrokenScriptLineStopsTheRunBeforeItStarts) {
    auto r = Player::Run(WithScript("wait 1\nfly Moon"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("line 2: unknown command 'fly'"), std::string::npos) << r.message;
    EXPECT_EQ(r.frames, 0);
}

TEST_F(PlayerRuns, AnUnknownObjectNameEndsTheRunWithItsLine) {
    auto r = Player::Run(WithScript("wait 0.2\nclick NoSuchButton"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("script line 2 (click NoSuchButton): no active object named 'NoSuchButton'"),
              std::string::npos)
        << r.message;
}

TEST_F(PlayerRuns, AMissingScriptIsBadInput) {
    PlayerOptions o;
    o.dataPath = data.path();
    o.scriptPath = data.path() / "nowhere.script";
    auto r = Player::Run(o);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("cannot read the script"), std::string::npos);
}

TEST_F(PlayerRuns, AScriptThatEndsWithoutPlayingTheRoadIsNotAPass) {
    auto r = Player::Run(WithScript("wait 0.1"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("the service holds no user record"), std::string::npos) << r.message;
}

} // namespace

namespace {

class SampleRuns : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::Reset();
        lh::app::Trace::Clear();
    }
    static PlayerOptions Sample() {
        PlayerOptions o;
        o.dataPath = LH_SAMPLE_CONTENT_DIR;
        o.quiet = true;
        o.maxGameSeconds = 300;
        return o;
    }
    static std::vector<std::string> Milestones() {
        std::vector<std::string> out;
        for (auto& l : lh::app::Trace::Lines()) out.push_back(l.milestone);
        return out;
    }
};

TEST_F(SampleRuns, TheMainRoadPassesWithItsMilestonesInOrder) {
    auto r = Player::Run(Sample());
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_NE(r.message.find("points 10, lesson position advanced"), std::string::npos) << r.message;
    // The milestones of the road, in the order a learner meets them (others fall in between).
    std::vector<std::string> expected{"signed-in",    "catalog-loaded",        "account-data-loaded", "hub-ready",
                                      "step-started", "step-completed",        "content-scene-entered",
                                      "answer-right", "exercise-completed",    "points",
                                      "content-scene-left", "lesson-completed", "saved"};
    auto seen = Milestones();
    size_t at = 0;
    for (auto& m : seen)
        if (at < expected.size() && m == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "stopped before " << (at < expected.size() ? expected[at] : "");
}

// Whatever the first road left in the process's statics (signed-in key, user record, popups
// skipped, scene travel's pose, tweens, the clock), the second starts from scratch.
TEST_F(SampleRuns, TwoRoadsInOneProcessPrintTheSameTrace) {
    auto play = [](std::vector<int>& frames) {
        std::FILE* out = std::tmpfile();
        lh::app::Trace::SetOutput(out);
        auto options = Sample();
        options.quiet = false;
        auto r = Player::Run(options);
        lh::app::Trace::SetOutput(stdout);
        EXPECT_EQ(r.exitCode, 0) << r.message;
        for (auto& l : lh::app::Trace::Lines()) frames.push_back(l.frame);
        std::string printed(static_cast<size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        printed.resize(std::fread(printed.data(), 1, printed.size(), out));
        std::fclose(out);
        return printed;
    };
    std::vector<int> firstFrames, secondFrames;
    std::string first = play(firstFrames);
    std::string second = play(secondFrames);
    EXPECT_NE(first.find("lesson-completed: FirstSteps"), std::string::npos) << first;
    EXPECT_EQ(second, first);
    EXPECT_EQ(secondFrames, firstFrames); // each milestone in the same frame, too
}

TEST_F(SampleRuns, AWrongPasswordEndsWithTheServicesMessage) {
    lh::test::TempDir dir;
    std::ofstream(dir.path() / "wrong.script") << "type LoginField {login}\ntype PasswordField not-the-password\n"
                                                  "click SubmitButton\nwait-for name-asked\n";
    auto o = Sample();
    o.scriptPath = dir.path() / "wrong.script";
    o.maxGameSeconds = 20;
    auto r = Player::Run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("The login or password is not right."), std::string::npos) << r.message;
    EXPECT_FALSE(lh::app::Trace::Has("signed-in"));
}

TEST_F(SampleRuns, AnUnreachableServiceEndsWithAConnectionError) {
    auto o = Sample();
    o.serverUrl = "http://127.0.0.1:9/"; // discard port: nothing listens
    o.login = "ann@example.org";
    o.password = "whatever-it-is";
    o.maxGameSeconds = 20;
    auto r = Player::Run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("Cannot connect to destination host"), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find("whatever-it-is"), std::string::npos); // the password is never shown
}

} // namespace
