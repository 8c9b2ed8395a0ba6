/*
 * Checks a typed key and value store that holds changes in memory and writes them to a JSON file
 * on Save, at the end of a frame or on quitting. ReloadForTests drops the memory, so a value read
 * after it must have come from the file. Loading happens on first access, which is why the tests
 * begin capturing the log between the reload and that access. The tests also cover what happens to
 * pending changes when a write fails, and to the file when it can't be read.
 */
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/FrameHooks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
protected:
    // The folder is set before the reload, so nothing from an earlier test or another folder is
    // read. TearDown clears the simulated failure, which is shared by the whole process.
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetPersistentDataPath(dir.str());
        PlayerPrefs::ReloadForTests();
    }
    void TearDown() override {
        engine::AtomicFile::SetFailureForTests(std::nullopt);
        PlayerPrefs::ReloadForTests();
    }
    std::string FilePath() const { return (dir.path() / "prefs.json").string(); }
    std::string FileText() const { return engine::File::ReadAllText(FilePath()).value_or("<missing>"); }
    // Runs only the end-of-frame hooks, where pending changes are written, without a running
    // engine.
    void EndFrame() { engine::FrameHooks::Run(engine::FramePhase::EndOfFrame); }

    lh::test::TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesSurviveAReopenWithTheirTypes) {
    PlayerPrefs::SetInt("level", -1);
    PlayerPrefs::SetInt("max", INT32_MAX);
    PlayerPrefs::SetFloat("volume", 0.1f);
    // NaN has no JSON number, and it never equals itself, so the check below uses isnan.
    PlayerPrefs::SetFloat("odd", NAN);
    PlayerPrefs::SetString("name", "Zoë \"quoted\"\nsecond line \\ 日本");
    // Unlike in the credential store, an empty string is a value here and the key stays; it is one
    // of the six counted below.
    PlayerPrefs::SetString("ключ 😀", "");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("odd")));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Zoë \"quoted\"\nsecond line \\ 日本");
    EXPECT_TRUE(PlayerPrefs::HasKey("ключ 😀"));
    EXPECT_EQ(PlayerPrefs::Keys().size(), 6u);
}

TEST_F(PlayerPrefsTest, DefaultsForMissingKeysAndForKeysOfAnotherType) {
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::SetInt("i", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    // Types are not converted: the stored int 5 read as a float gives the default 2.5, not 5.
    EXPECT_EQ(PlayerPrefs::GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "dflt"), "dflt");
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    PlayerPrefs::SetFloat("s", 1.f); // a new type replaces the old value
    EXPECT_EQ(PlayerPrefs::GetString("s", "gone"), "gone");
    EXPECT_EQ(PlayerPrefs::GetFloat("s"), 1.f);
}

TEST_F(PlayerPrefsTest, DeleteKeyDeleteAllAndKeyListing) {
    PlayerPrefs::SetInt("Progress.a", 1);
    PlayerPrefs::SetInt("Progress.b", 2);
    PlayerPrefs::SetInt("Other", 3);
    // Keys are deleted while the list is walked, so Keys has to return a list of its own and not a
    // view of the store.
    for (auto& key : PlayerPrefs::Keys())
        if (key.starts_with("Progress.")) PlayerPrefs::DeleteKey(key);
    EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"Other"});
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::ReloadForTests();
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, ChangesAreWrittenOnceAtTheEndOfTheirFrame) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("a", 2);
    EXPECT_FALSE(engine::File::Exists(FilePath())); // not before the frame ends
    EndFrame();
    // The reload throws away the memory, so the 2 below can only come from the file written at the
    // end of the frame.
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);

    // A frame without changes writes nothing: a write would fail here and log.
    engine::AtomicFile::SetFailureForTests(engine::AtomicWriteStep::Open);
    engine::LogCapture cap;
    EndFrame();
    EXPECT_EQ(cap.Count(engine::LogType::Error), 0);
}

TEST_F(PlayerPrefsTest, QuitWritesPendingChanges) {
    PlayerPrefs::SetString("resume", "lesson-3");
    // Neither Save nor the end of a frame has run, so quitting alone must write the change.
    engine::Application::Quit();
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetString("resume"), "lesson-3");
}

TEST_F(PlayerPrefsTest, AFailedWriteKeepsTheOldFileAndTheChangesPending) {
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string before = FileText();

    for (auto step : {engine::AtomicWriteStep::Open, engine::AtomicWriteStep::Write, engine::AtomicWriteStep::Sync,
                      engine::AtomicWriteStep::Rename}) {
        engine::AtomicFile::SetFailureForTests(step);
        engine::LogCapture cap;
        // After the first round the value is already 2 in memory. Save must still try to write,
        // and fail, because the change never reached the file.
        PlayerPrefs::SetInt("a", 2);
        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_GE(cap.Count(engine::LogType::Error), 1);
        EXPECT_EQ(FileText(), before);
        // The folder may hold only the prefs file itself; a second entry would be a temporary file
        // that a failed write left there.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "temporary left behind";
    }
    engine::AtomicFile::SetFailureForTests(std::nullopt);
    // No new Set comes before this Save, so it succeeds in writing 2 only if the failures left the
    // change pending.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
}

// One bad entry is enough to reject the whole file. The cases run from broken JSON through a wrong
// top level, a value or type that doesn't fit and an empty file to numbers out of range.
// 18446744073709551615 would wrap to -1 in signed 64 bits and 18446744071562067968 to -2147483648,
// both valid as an int, so the range has to be checked before any narrowing. 2147483648 is one
// above the largest int, and 3.5e38 lies above FLT_MAX.
TEST_F(PlayerPrefsTest, ACorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    const char* bad[] = {
        "{ not json", "[1,2]", R"({"k":{"t":"int","v":"x"}})", R"({"k":{"t":"blob","v":1}})", R"({"k":5})", "",
        // Out of range, also where 64-bit wrapping would land in range.
        R"({"k":{"t":"int","v":18446744073709551615}})", R"({"k":{"t":"int","v":18446744071562067968}})",
        R"({"k":{"t":"int","v":2147483648}})", R"({"k":{"t":"float","v":3.5e38}})"};
    // Counts the files set aside so far. Each gets the next number, so an earlier one is never
    // overwritten.
    int n = 0;
    for (const char* text : bad) {
        ++n;
        ASSERT_TRUE(engine::File::WriteAllText(FilePath(), text));
        PlayerPrefs::ReloadForTests();
        // Started before HasKey, which loads the file and logs the error.
        engine::LogCapture cap;
        EXPECT_FALSE(PlayerPrefs::HasKey("k")) << text;
        EXPECT_TRUE(cap.Contains(engine::LogType::Error, "could not be read")) << text;
        auto aside = FilePath() + ".corrupt-" + std::to_string(n);
        EXPECT_EQ(engine::File::ReadAllText(aside).value_or("<missing>"), text);
        // The bad file is moved and not copied, so the next load doesn't meet it again.
        EXPECT_FALSE(engine::File::Exists(FilePath()));
    }
    PlayerPrefs::SetInt("k", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

TEST_F(PlayerPrefsTest, InvalidUtf8IsStoredWithReplacementsAndStillFound) {
    engine::LogCapture cap;
    // The byte ff can't occur in UTF-8, and c3 opens a two-byte sequence that never ends. Each
    // becomes the replacement character U+FFFD, the bytes EF BF BD.
    PlayerPrefs::SetString("bad\xff", "v\xc3");
    EXPECT_TRUE(cap.Contains(engine::LogType::Warning, "not valid UTF-8"));
    // The lookup key gets the same replacement, so the caller's original bytes still find the
    // entry. After the reload the cleaned key finds it as well.
    EXPECT_EQ(PlayerPrefs::GetString("bad\xff"), "v\xEF\xBF\xBD");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetString("bad\xEF\xBF\xBD"), "v\xEF\xBF\xBD");
}

TEST_F(PlayerPrefsTest, TheFileKeepsItsOrderAndARepeatedKeyItsLastValue) {
    // The text begins with a byte order mark, which must be skipped. "zeta" appears twice: the
    // second value wins but the first position stays. Its value is the smallest int, and "mid" is
    // the largest float, so both sit right on the edge of their range.
    ASSERT_TRUE(engine::File::WriteAllText(FilePath(), "\xEF\xBB\xBF"
                                                       R"({"zeta":{"t":"int","v":1},"alpha":{"t":"string","v":"a"},
        "zeta":{"t":"int","v":-2147483648},"mid":{"t":"float","v":3.4028235e+38}})"));
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("zeta"), INT32_MIN);
    EXPECT_EQ(PlayerPrefs::GetFloat("mid"), FLT_MAX);
    // This change gives Save something to write; the new key goes after the loaded ones.
    PlayerPrefs::SetInt("beta", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    // The exact text is compared: tabs for indentation, one newline at the end, no byte order mark
    // and a single "zeta".
    EXPECT_EQ(FileText(), "{\n\t\"zeta\": {\n\t\t\"t\": \"int\",\n\t\t\"v\": -2147483648\n\t},\n"
                          "\t\"alpha\": {\n\t\t\"t\": \"string\",\n\t\t\"v\": \"a\"\n\t},\n"
                          "\t\"mid\": {\n\t\t\"t\": \"float\",\n\t\t\"v\": 3.4028235e+38\n\t},\n"
                          "\t\"beta\": {\n\t\t\"t\": \"int\",\n\t\t\"v\": 2\n\t}\n}\n");
    // Read back once more, because rounding FLT_MAX upwards when writing it would make the file
    // unreadable as out of range.
    PlayerPrefs::ReloadForTests();
    EXPECT_EQ(PlayerPrefs::GetFloat("mid"), FLT_MAX);
}

} // namespace
