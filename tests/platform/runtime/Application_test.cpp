/*
 * Checks the process-wide application state: where data lives, which platform is reported, how
 * quitting proceeds, and what may be opened or launched. That state is static, so the fixture
 * resets it around each test and the tests also call the reset midway to get back to the defaults.
 * URL opening and process starting go through replaceable handlers, which lets the tests record
 * what would have left the process. One test keeps the default launcher and runs a real program.
 * Refusals are checked twice, by the false result and by the captured log.
 */
#include "platform/log/Debug.h"
#include "platform/runtime/Application.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using engine::Application;

// Paths, platform, handlers and the quit request outlive a test object because they are static.
// Resetting on both sides keeps a test independent of what ran before it and leaves nothing
// behind, such as a handler whose captured locals are gone.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ResetForTests(); }
    void TearDown() override { Application::ResetForTests(); }
};

// The order shown is an explicitly set path, then LESSONHUB_DATA_DIR, then XDG_DATA_HOME, then
// HOME. Asking for the path also creates the directory, so callers can write there at once.
TEST_F(ApplicationTest, PersistentDataPathIsChosenInOrderAndCreated) {
    lh::test::TempDir dir;
    ::setenv("LESSONHUB_DATA_DIR", (dir.path() / "env").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "env").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "env"));

    // The set path wins although the environment variable is still present, and its trailing slash
    // is dropped: "set/" reads back as "set".
    Application::SetPersistentDataPath((dir.path() / "set/").string());
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "set").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "set"));

    // The reset drops the path set above, which would otherwise still win. With the first variable
    // gone as well, the XDG directory is used with lessonhub appended.
    Application::ResetForTests();
    ::unsetenv("LESSONHUB_DATA_DIR");
    ::setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "xdg/lessonhub").string());

    // A relative XDG_DATA_HOME does not count, so the choice falls through to .local/share under
    // HOME.
    Application::ResetForTests();
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    ::setenv("HOME", (dir.path() / "home").c_str(), 1);
    EXPECT_EQ(Application::persistentDataPath(), (dir.path() / "home/.local/share/lessonhub").string());
}

TEST_F(ApplicationTest, DataPathDefaultsBesideTheExecutable) {
    auto exe = Application::executablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(std::filesystem::exists(exe));
    EXPECT_EQ(Application::dataPath(), std::filesystem::path(exe).parent_path().string() + "/lessonhub_Data");
    Application::SetDataPath("/opt/lessonhub/lessonhub_Data");
    EXPECT_EQ(Application::dataPath(), "/opt/lessonhub/lessonhub_Data");
}

TEST_F(ApplicationTest, PlatformValuesAndFlags) {
    EXPECT_EQ(Application::platform(), engine::RuntimePlatform::LinuxPlayer);
    // The numeric values are pinned because code that stores or compares them as integers would
    // break if the enumerators were reordered.
    EXPECT_EQ(static_cast<int>(engine::RuntimePlatform::OSXPlayer), 1);
    EXPECT_EQ(static_cast<int>(engine::RuntimePlatform::IPhonePlayer), 8);
    EXPECT_EQ(static_cast<int>(engine::RuntimePlatform::Android), 11);
    EXPECT_EQ(static_cast<int>(engine::RuntimePlatform::LinuxPlayer), 13);
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_TRUE(Application::isPlaying());
}

// The switch flips both answers together, to editor and not playing, and the reset restores the
// player's pair.
TEST_F(ApplicationTest, TheEditorNotPlayingSwitchLastsUntilTheReset) {
    Application::SetEditorNotPlaying(true);
    EXPECT_TRUE(Application::isEditor());
    EXPECT_FALSE(Application::isPlaying());
    Application::ResetForTests();
    EXPECT_FALSE(Application::isEditor());
    EXPECT_TRUE(Application::isPlaying());
}

// Quit runs the handlers in the order they were added and returns to its caller, so the test can
// inspect the outcome. A handler that throws is logged as an exception and does not keep the later
// ones from running.
TEST_F(ApplicationTest, QuitRunsHandlersOnceInOrder) {
    std::vector<int> calls;
    Application::AddQuitHandler([&] { calls.push_back(1); });
    int removed = Application::AddQuitHandler([&] { calls.push_back(99); });
    Application::AddQuitHandler([&] { throw std::runtime_error("handler failed"); });
    Application::AddQuitHandler([&] { calls.push_back(2); });
    Application::RemoveQuitHandler(removed);
    EXPECT_FALSE(Application::QuitRequested());
    engine::LogCapture cap;
    Application::Quit(3);
    // The second request changes nothing: the exit code stays 3 and the handlers do not run again.
    Application::Quit(4);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::ExitCode(), 3);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_TRUE(cap.Contains(engine::LogType::Exception, "handler failed"));
}

TEST_F(ApplicationTest, OpenUrlHandsOnlyWebLinksToTheHandler) {
    std::vector<std::string> opened;
    Application::SetUrlHandler([&](const std::string& url) { opened.push_back(url); });
    // Besides foreign schemes, the list holds near misses: an empty string, a single slash after
    // the scheme, no scheme at all, an embedded line break and a leading dash. Each must give one
    // warning, nine in total.
    const char* refused[] = {
        "file:///etc/passwd", "javascript:alert(1)",        "mailto:a@b.c", "ftp://x", "", "http:/x",
        "//host/path",        "https://ok.test/\nInjected", "-http://x"};
    engine::LogCapture cap;
    for (const char* url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(cap.Count(engine::LogType::Warning), static_cast<int>(std::size(refused)));
    EXPECT_FALSE(cap.Contains("passwd")); // only the scheme is logged
    EXPECT_TRUE(Application::OpenURL("http://example.test/a?b=c"));
    // The scheme is matched without regard to case, but the handler receives the URL exactly as
    // written.
    EXPECT_TRUE(Application::OpenURL("HTTPS://example.test/"));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.test/a?b=c", "HTTPS://example.test/"}));
}

TEST_F(ApplicationTest, StartProcessRefusesRelativePathsAndPassesArgumentsAsGiven) {
    std::vector<std::pair<std::string, std::vector<std::string>>> started;
    Application::SetProcessLauncher([&](const std::string& path, const std::vector<std::string>& args) {
        started.emplace_back(path, args);
        return true;
    });
    engine::LogCapture cap;
    EXPECT_FALSE(Application::StartProcess("lessonhub", {}));
    EXPECT_FALSE(Application::StartProcess("./lessonhub", {}));
    EXPECT_FALSE(Application::StartProcess("", {}));
    EXPECT_EQ(cap.Count(engine::LogType::Error), 3);
    EXPECT_TRUE(Application::StartProcess("/opt/lessonhub/lessonhub", {"--scene", "a b; rm -rf /"}));
    // One entry means the three refused paths never reached the launcher. The argument with spaces
    // and a semicolon arrives as a single unsplit string.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].second, (std::vector<std::string>{"--scene", "a b; rm -rf /"}));
}

// No launcher is installed here, and SetUp has dropped any earlier one, so this goes through the
// real process start.
TEST_F(ApplicationTest, DefaultLauncherStartsTheProgramWithoutAShell) {
    lh::test::TempDir dir;
    auto marker = (dir.path() / "a b;c").string();
    // `touch` receives the name as one argument; a shell would split it at the space and semicolon.
    ASSERT_TRUE(Application::StartProcess("/usr/bin/touch", {marker}));
    // The child runs on its own after StartProcess returns, so the file is polled for, up to 200
    // times 10 ms, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) ::usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    engine::LogCapture cap;
    // A program that cannot be started must be reported to the caller as false, not just fail
    // unseen in the child.
    EXPECT_FALSE(Application::StartProcess("/no/such/program", {}));
    EXPECT_TRUE(cap.Contains(engine::LogType::Error, "Could not start"));
}

} // namespace
