// The headless player's own outcomes: bad scripts and unknown objects end with a clear message
// and a non-zero exit, before or without touching anything stored.
#include <gtest/gtest.h>

#include <fstream>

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
