// The headless player's own outcomes: bad scripts and unknown objects end with a clear message
// and a non-zero exit, before or without touching anything stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "app/LocalService.h"
#include "app/Player.h"
#include "app/SampleScenes.h"
#include "app/Trace.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempDir.h"

namespace {

using lh::app::Player;
using lh::app::PlayerOptions;

// Each test gets its own temporary data folder, removed with the fixture, holding only the script
// it writes and an empty server folder.
class PlayerRuns : public ::testing::Test {
protected:
    // The runtime and the trace are process-wide, so whatever an earlier test left in them has to
    // go before a run.
    void SetUp() override {
        engine::Runtime::Reset();
        lh::app::Trace::Clear();
        std::filesystem::create_directories(data.path() / "server");
    }
    // Writes the script under the name a run looks for when no scriptPath is set, so the options
    // need only the data folder. The stream is a temporary that closes at the end of its
    // statement, which puts the text on disk before Player::Run reads it.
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

// Exit code 2 stands for input refused before the first frame, hence the zero frames; a run that
// started and then failed ends with 1.
TEST_F(PlayerRuns, ABrokenScriptLineStopsTheRunBeforeItStarts) {
    auto r = Player::Run(WithScript("wait 1\nfly Moon"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("line 2: unknown command 'fly'"), std::string::npos) << r.message;
    EXPECT_EQ(r.frames, 0);
}

// Object names cannot be checked ahead, as objects come and go during a run. The wait is played
// first and the click then fails, so the code is 1 and not 2.
TEST_F(PlayerRuns, AnUnknownObjectNameEndsTheRunWithItsLine) {
    auto r = Player::Run(WithScript("wait 0.2\nclick NoSuchButton"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("script line 2 (click NoSuchButton): no active object named 'NoSuchButton'"),
              std::string::npos)
        << r.message;
}

// An explicit scriptPath is used as given, and a file that is not there counts as bad input, like
// a broken line.
TEST_F(PlayerRuns, AMissingScriptIsBadInput) {
    PlayerOptions o;
    o.dataPath = data.path();
    o.scriptPath = data.path() / "nowhere.script";
    auto r = Player::Run(o);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("cannot read the script"), std::string::npos);
}

// The four addresses lack a scheme, have another scheme, use plain http to a host that is not
// loopback, or lack both scheme and loopback. The message is compared whole, so it cannot carry
// the login or password either.
TEST_F(PlayerRuns, ARefusedServiceAddressIsBadUsageBeforeAnythingIsSent) {
    for (const char* url :
         {"127.0.0.1:8080", "ftp://127.0.0.1/", "http://lessons.example.org", "lessons.example.org/"}) {
        auto o = WithScript("wait 1");
        o.serverUrl = url;
        o.login = "ann@example.org";
        o.password = "ann-Secret-41";
        auto r = Player::Run(o);
        EXPECT_EQ(r.exitCode, 2) << url;
        EXPECT_EQ(r.message, "--server must be https, or http on loopback") << url;
        EXPECT_EQ(r.frames, 0);
    }
}

// All three lines parse, and the fault is in the last one. It must be found before the first is
// played, or a long run would fail only at its end.
TEST_F(PlayerRuns, AScriptIsCheckedWholeBeforeTheRun) {
    auto r = Player::Run(WithScript("type LoginField {login}\nwait 1\nwait-for hub-redy"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("line 3: no run shows the milestone 'hub-redy'"), std::string::npos) << r.message;
    EXPECT_EQ(r.frames, 0);
}

// The first wait ends at 0.5 s and the second would last until 5.5 s, beyond the limit of 2 s, so
// the run ends inside command 2 of 3. The message must tell that place, not just that time ran
// out.
TEST_F(PlayerRuns, AScriptThatStopsHalfWayReadsAsSuch) {
    auto o = WithScript("wait 0.5\nwait 5\nwait 1");
    o.maxGameSeconds = 2;
    auto r = Player::Run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("the script stopped half-way, at line 2 (wait 5), command 2 of 3: it did not finish "
                             "within 2 s of game time"),
              std::string::npos)
        << r.message;
}

// Reaching the end of the script is not enough for exit code 0: the service must also hold a
// record, and this script never signs in to make one.
TEST_F(PlayerRuns, AScriptThatEndsWithoutPlayingTheRoadIsNotAPass) {
    auto r = Player::Run(WithScript("wait 0.1"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.message.find("the service holds no user record"), std::string::npos) << r.message;
}

} // namespace

namespace {

// Runs against the sample content instead of a folder of the test's own. Without a server address
// or a script in the options, a run uses its own local service and the content's main road.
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
    // Drops the details and keeps the names in trace order, for checks where only the order
    // counts.
    static std::vector<std::string> Milestones() {
        std::vector<std::string> out;
        for (auto& l : lh::app::Trace::Lines()) out.push_back(l.milestone);
        return out;
    }
};

// Checks the road three ways: the result message, the order of the milestones, and the details of
// two exercises that names alone cannot tell apart.
TEST_F(SampleRuns, TheMainRoadPassesWithItsMilestonesInOrder) {
    auto r = Player::Run(Sample());
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // Six exercises at 10 points each make the 60; the account is new, so the gain and the total
    // are equal.
    EXPECT_NE(
        r.message.find("course-a from section 0 lesson 0 step 0 to section 0 lesson 1 step 0, points +60, total 60"),
        std::string::npos)
        << r.message;
    // The milestones of the road, in the order a learner meets them (others fall in between).
    // Six exercises: the fruit stall's match, the trail board's two traced levels, the animal pen's
    // sequenced match, the dot board's three lines, the memory table's miss and two pairs, then the
    // easel's one painting.
    std::vector<std::string> expected{"signed-in",
                                      "catalog-loaded",
                                      "account-data-loaded",
                                      "profile-opened",
                                      "profile-closed",
                                      "hub-ready",
                                      "step-started",
                                      "step-completed",
                                      "content-scene-entered",
                                      "answer-right",
                                      "exercise-completed",
                                      "points",
                                      "content-scene-left",
                                      "content-scene-entered",
                                      "level-traced",
                                      "level-traced",
                                      "exercise-completed",
                                      "points",
                                      "content-scene-left",
                                      "indicator",
                                      "content-scene-entered",
                                      "answer-right",
                                      "answer-right",
                                      "exercise-completed",
                                      "points",
                                      "content-scene-left",
                                      "content-scene-entered",
                                      "line-joined",
                                      "line-joined",
                                      "line-joined",
                                      "exercise-completed",
                                      "points",
                                      "content-scene-left",
                                      "content-scene-entered",
                                      "answer-wrong",
                                      "answer-right",
                                      "answer-right",
                                      "exercise-completed",
                                      "points",
                                      "content-scene-left",
                                      "content-scene-entered",
                                      "answer-right",
                                      "exercise-completed",
                                      "points",
                                      "content-scene-left",
                                      "lesson-completed",
                                      "saved"};
    auto seen = Milestones();
    // Matches expected as a subsequence: the index moves on only when the next awaited name turns
    // up, and other milestones are passed over. If "hub-ready" never came, it would stay at 5 and
    // the failure would name "hub-ready", even if later names were seen.
    size_t at = 0;
    for (auto& m : seen)
        if (at < expected.size() && m == expected[at]) ++at;
    EXPECT_EQ(at, expected.size()) << "stopped before " << (at < expected.size() ? expected[at] : "");

    // The trail board: its two levels traced in order, each shown as it is won.
    std::vector<std::string> traced;
    for (const auto& line : lh::app::Trace::Lines())
        if (line.milestone == "level-traced") traced.push_back(line.detail);
    EXPECT_EQ(traced, (std::vector<std::string>{"Line", "Ring"}));

    // The easel: its one painting is heard, and the picture completes the exercise 8.0 s later.
    const auto& lines = lh::app::Trace::Lines();
    // Returns the first index at or after from with that milestone, or lines.size() when there is
    // none; the checks below rely on that end value.
    auto after = [&](size_t from, const std::string& milestone) {
        while (from < lines.size() && lines[from].milestone != milestone) ++from;
        return from;
    };
    size_t entered = 0;
    // The detail is needed as well, because six different scenes are entered on this road.
    while (entered < lines.size() && !(lines[entered].milestone == "content-scene-entered" &&
                                       lines[entered].detail == lh::app::SampleScenes::PaintScene))
        ++entered;
    const size_t painted = after(entered, "answer-right");
    const size_t completed = after(painted, "exercise-completed");
    const size_t left = after(entered, "content-scene-left");
    // Also guards the indexing below: a missing milestone gives lines.size(), which cannot be less
    // than left, so the test stops here. Past this line painted and completed are valid indexes.
    ASSERT_LT(completed, left) << "the easel's painting and completion, before it is left";
    // Frames times the fixed step give game seconds. The margin of two and a half frames allows
    // for the steps at which the two events are noticed.
    EXPECT_NEAR((lines[completed].frame - lines[painted].frame) * Player::FixedDelta, 8.f, 2.5f * Player::FixedDelta);
    // The search starts one past the painting. A further right answer must lie after the easel is
    // left, or be absent, which gives lines.size() and passes too.
    EXPECT_GT(after(painted + 1, "answer-right"), left) << "one painting only";
}

// Whatever the first road left in the process's statics (signed-in key, user record, popups
// skipped, scene travel's pose, tweens, the clock), the second starts from scratch.
TEST_F(SampleRuns, TwoRoadsInOneProcessPrintTheSameTrace) {
    // Plays the road with its trace going to a temporary file and returns the printed text; the
    // frame numbers go out through the parameter. EXPECT is used inside because a fatal ASSERT
    // cannot return from a function that gives back a value.
    auto play = [](std::vector<int>& frames) {
        std::FILE* out = std::tmpfile();
        lh::app::Trace::SetOutput(out);
        auto options = Sample();
        options.quiet = false;
        auto r = Player::Run(options);
        // The trace goes back to stdout before the file is closed, so it never holds a closed
        // stream.
        lh::app::Trace::SetOutput(stdout);
        EXPECT_EQ(r.exitCode, 0) << r.message;
        for (auto& l : lh::app::Trace::Lines()) frames.push_back(l.frame);
        // The position after the last write is the length of the text; it has to be read before
        // rewind sets it back to 0.
        std::string printed(static_cast<size_t>(std::ftell(out)), '\0');
        std::rewind(out);
        printed.resize(std::fread(printed.data(), 1, printed.size(), out));
        std::fclose(out);
        return printed;
    };
    std::vector<int> firstFrames, secondFrames;
    std::string first = play(firstFrames);
    std::string second = play(secondFrames);
    // Without this, two runs that printed nothing would count as equal.
    EXPECT_NE(first.find("lesson-completed: FirstSteps"), std::string::npos) << first;
    EXPECT_EQ(second, first);
    EXPECT_EQ(secondFrames, firstFrames); // each milestone in the same frame, too
}

// The login is filled in from the run's own account and only the password is wrong, so the refusal
// comes from the service itself.
TEST_F(SampleRuns, AWrongPasswordEndsWithTheServicesMessage) {
    lh::test::TempDir dir;
    std::ofstream(dir.path() / "wrong.script") << "type LoginField {login}\ntype PasswordField not-the-password\n"
                                                  "click SubmitButton\nwait-for name-asked\n";
    auto o = Sample();
    o.scriptPath = dir.path() / "wrong.script";
    o.maxGameSeconds = 20;
    auto r = Player::Run(o);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.message.find("the sign-in ended with the message \"Sign-in failed: The login or password is not right.\""),
        std::string::npos)
        << r.message;
    // The service answers in JSON, so a brace in the message would mean its raw body reached the
    // learner.
    EXPECT_EQ(r.message.find('{'), std::string::npos) << "never the raw answer: " << r.message;
    // The time limit is 20 s and "name-asked" never comes, so ending within 3 s shows that the
    // wait was cut short by the failed sign-in and did not time out.
    EXPECT_LT(r.gameSeconds, 3) << "the error panel ends the wait at once";
    EXPECT_FALSE(lh::app::Trace::Has("signed-in"));
}

TEST_F(SampleRuns, AnUnreachableServiceEndsWithAConnectionError) {
    auto o = Sample();
    o.serverUrl = "http://127.0.0.1:9/"; // discard port: nothing listens
    o.login = "ann@example.org";
    o.password = "whatever-it-is";
    o.maxGameSeconds = 20;
    // Both clock modes are tried in one test, so the trace is cleared before each run and the
    // runtime reset after it, as SetUp does this only once.
    for (bool realtime : {false, true}) {
        o.realtime = realtime;
        lh::app::Trace::Clear();
        auto r = Player::Run(o);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.message.find("Cannot connect to destination host"), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find("whatever-it-is"), std::string::npos); // the password is never shown
        // Wall time is measured here, since game time says little about how long a person waits
        // when the run is not in real time.
        EXPECT_LT(r.wallSeconds, 10) << "an unreachable service fails in seconds, realtime " << realtime;
        engine::Runtime::Reset();
    }
}

// A returning account: the run starts from the record its sign-in brings. Signing in alone
// advances nothing; the returning script continues from the saved step into the next section.
// Each road is its own process, as a person runs them.
TEST(ReturningAccount, PassesOnlyWhenThisRunAdvancedIt) {
    // Finds the player from the test binary's own place: build/tests/x leads to
    // build/app/lessonhub. The /proc link exists on Linux only.
    const auto player =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "lessonhub";
    if (!std::filesystem::exists(player)) GTEST_SKIP() << "lessonhub is not built at " << player;
    // One service serves all three roads, so the record the first one saves is what the next two
    // sign in to.
    lh::app::LocalService service(std::filesystem::path(LH_SAMPLE_CONTENT_DIR) / "server");
    lh::test::TempDir dir;
    // Signs in, picks the course and waits in the hub, with no exercise played.
    std::ofstream(dir.path() / "sign-in.script") << "type LoginField {login}\ntype PasswordField {password}\n"
                                                    "click SubmitButton\nwait-for course-choice\nclick course-a\n"
                                                    "wait-for hub-ready\nwait 1\n";
    // The child processes inherit the password through the environment, which keeps it off the
    // command line, where process lists would show it.
    setenv("LESSONHUB_PASSWORD", service.password().c_str(), 1);
    struct Road {
        int exitCode;
        std::string output;
    };
    // Runs the player through the shell and collects its stdout only. The paths are in single
    // quotes so that spaces in them do not split the arguments.
    auto play = [&](const std::filesystem::path& script) {
        std::string command = "'" + player.string() + "' --data '" LH_SAMPLE_CONTENT_DIR "' --server " +
                              service.baseUrl() + " --login " + service.login() + " --script '" + script.string() +
                              "' 2>/dev/null";
        // The code stays -1 when the player cannot be launched; a player killed by a signal gives
        // -1 too, so neither looks like a real exit code.
        Road road{-1, {}};
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return road;
        char buffer[4096];
        // Reads to the end before pclose waits for the child, which would otherwise stall on a
        // full pipe. The count from fread is passed on, as the buffer has no closing zero.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) road.output.append(buffer, n);
        int status = pclose(pipe);
        road.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return road;
    };

    Road first = play(std::filesystem::path(LH_SAMPLE_CONTENT_DIR) / "main-road.script");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("points: +10, total 10"), std::string::npos) << first.output;

    // The script plays through without a fault, yet the code is 1: the 60 points came with the
    // account and this run added none.
    Road again = play(dir.path() / "sign-in.script");
    EXPECT_EQ(again.exitCode, 1) << again.output;
    EXPECT_NE(again.output.find("nothing advanced (points +0, total 60)"), std::string::npos) << again.output;
    // The colon matters: it marks a points line of the trace, while the closing message has
    // "points +0" without one, so this check and the one above can both hold.
    EXPECT_EQ(again.output.find("points:"), std::string::npos) << "the points the learner brings are no change";

    // Starts where the first road's save stopped, at section 0 lesson 1. Moving on to section 1
    // counts as an advance even with no points gained, so the code is 0.
    Road returning = play(std::filesystem::path(LH_SAMPLE_CONTENT_DIR) / "returning.script");
    EXPECT_EQ(returning.exitCode, 0) << returning.output;
    EXPECT_NE(returning.output.find("course-a from section 0 lesson 1 step 0 to section 1 lesson 0 step 0, points +0"),
              std::string::npos)
        << returning.output;
    // The environment belongs to the whole process, so the variable is removed before other tests
    // run.
    unsetenv("LESSONHUB_PASSWORD");
}

} // namespace
