/*
 * Checks a store of secret strings that lives in memory and in a JSON file under the persistent
 * data folder. Values are written on Set, and ReloadForTests drops the memory so that the next
 * access reads the file again. The tests follow three promises: the file stays readable by its
 * owner only, a failed write changes neither the file nor the memory, and no value shows up in a
 * log line. Write failures are switched on in AtomicFile, whose setting is shared by the whole
 * process and has to be cleared afterwards.
 */
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using engine::CredentialStore;

// Long and distinctive, so that finding it in a log can't be a coincidence.
constexpr const char* Secret = "acct-5f2c9e1d-SECRET";

class CredentialStoreTest : public ::testing::Test {
protected:
    // The folder is set before the reload, so the first access of each test reads from its own
    // temporary folder.
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetPersistentDataPath(dir.str());
        CredentialStore::ReloadForTests();
    }
    // A failure left switched on would break the writes of whichever test runs next. The store is
    // also dropped here, before the folder goes away with the fixture.
    void TearDown() override {
        engine::AtomicFile::SetFailureForTests(std::nullopt);
        CredentialStore::ReloadForTests();
    }
    std::string FilePath() const { return (dir.path() / "credentials.json").string(); }
    // The mask keeps the nine permission bits and drops the file type. If stat fails, the
    // expectation reports it and the zeroed struct gives mode 0.
    unsigned Mode(const std::string& path) const {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0);
        return st.st_mode & 0777;
    }

    lh::test::TempDir dir;
};

TEST_F(CredentialStoreTest, ValuesSurviveAReopenAndEmptyDeletes) {
    EXPECT_FALSE(CredentialStore::Get("AccountKey").has_value());
    ASSERT_TRUE(CredentialStore::Set("AccountKey", Secret));
    ASSERT_TRUE(CredentialStore::Set("ключ", "значение \"q\"\n😀"));
    CredentialStore::ReloadForTests();
    EXPECT_EQ(CredentialStore::Get("AccountKey"), std::optional<std::string>(Secret));
    EXPECT_EQ(CredentialStore::Get("ключ"), std::optional<std::string>("значение \"q\"\n😀"));

    // An empty value removes the key instead of storing an empty string; the reload below checks
    // that the removal reached the file too.
    ASSERT_TRUE(CredentialStore::Set("AccountKey", ""));
    EXPECT_FALSE(CredentialStore::Has("AccountKey"));
    ASSERT_TRUE(CredentialStore::Delete("ключ"));
    CredentialStore::ReloadForTests();
    EXPECT_FALSE(CredentialStore::Has("AccountKey"));
    EXPECT_FALSE(CredentialStore::Has("ключ"));
}

TEST_F(CredentialStoreTest, TheFileIsOwnerOnly) {
    ::umask(0); // even with nothing masked the file is created 0600
    ASSERT_TRUE(CredentialStore::Set("AccountKey", Secret));
    EXPECT_EQ(Mode(FilePath()), 0600u);
    // A rewrite puts a new file in place of the old one, so the mode has to be right again and not
    // just on first creation.
    ASSERT_TRUE(CredentialStore::Set("AccountKey", "another-value"));
    EXPECT_EQ(Mode(FilePath()), 0600u);
}

TEST_F(CredentialStoreTest, AWiderFileIsTightenedWithAWarning) {
    ASSERT_TRUE(CredentialStore::Set("AccountKey", Secret));
    ASSERT_EQ(::chmod(FilePath().c_str(), 0644), 0);
    CredentialStore::ReloadForTests();
    // The capture must exist before Has, because that first access after the reload loads the file
    // and gives the warning.
    engine::LogCapture cap;
    EXPECT_TRUE(CredentialStore::Has("AccountKey"));
    EXPECT_TRUE(cap.Contains(engine::LogType::Warning, "owner-only"));
    EXPECT_EQ(Mode(FilePath()), 0600u);
}

TEST_F(CredentialStoreTest, AFailedWriteKeepsBothFileAndStore) {
    ASSERT_TRUE(CredentialStore::Set("AccountKey", Secret));
    auto before = engine::File::ReadAllText(FilePath());
    // A failure at the rename comes when the new content is already written but not yet in place.
    // Set and Delete both return false, and the old secret stays in memory and on disk.
    engine::AtomicFile::SetFailureForTests(engine::AtomicWriteStep::Rename);
    EXPECT_FALSE(CredentialStore::Set("AccountKey", "new-secret-value"));
    EXPECT_FALSE(CredentialStore::Delete("AccountKey"));
    EXPECT_EQ(CredentialStore::Get("AccountKey"), std::optional<std::string>(Secret));
    EXPECT_EQ(engine::File::ReadAllText(FilePath()), before);
}

TEST_F(CredentialStoreTest, ACorruptFileIsSetAsideOwnerOnly) {
    // The closing quote and brace are missing, so the text is not valid JSON.
    ASSERT_TRUE(engine::File::WriteAllText(FilePath(), std::string("{\"AccountKey\": \"") + Secret));
    ::chmod(FilePath().c_str(), 0600);
    engine::LogCapture cap;
    EXPECT_FALSE(CredentialStore::Has("AccountKey"));
    EXPECT_TRUE(cap.Contains(engine::LogType::Error, "could not be read"));
    EXPECT_EQ(Mode(FilePath() + ".corrupt-1"), 0600u);
    EXPECT_TRUE(CredentialStore::Set("AccountKey", "fresh-value"));
}

// Drives every path that logs while secrets are about, and checks none reaches a log line.
TEST_F(CredentialStoreTest, NoValueEverReachesTheLog) {
    // Started before the first Set, so the log of each step below is included.
    engine::LogCapture cap;
    const std::string second = "second-secret-7788";
    ASSERT_TRUE(CredentialStore::Set("AccountKey", Secret));
    // Return values are ignored in this loop, because only what gets logged on the way counts.
    for (auto step : {engine::AtomicWriteStep::Open, engine::AtomicWriteStep::Write, engine::AtomicWriteStep::Sync,
                      engine::AtomicWriteStep::Rename, engine::AtomicWriteStep::SyncFolder}) {
        engine::AtomicFile::SetFailureForTests(step);
        CredentialStore::Set("Other", second);
        CredentialStore::Delete("Other");
        CredentialStore::Delete("AccountKey");
    }
    engine::AtomicFile::SetFailureForTests(std::nullopt);
    CredentialStore::Set("Bad", "\xff"
                                "not-utf8-secret");

    // A corrupt file holding the secrets, read with nothing stored to mask them.
    ::chmod(FilePath().c_str(), 0644);
    ASSERT_TRUE(
        engine::File::WriteAllText(FilePath(), std::string("{\"AccountKey\":\"") + Secret + "\",\"x\":\"" + second));
    // With the store emptied, masking of held values can't cover for an error message that quotes
    // the file.
    CredentialStore::ReloadForTests();
    EXPECT_FALSE(CredentialStore::Has("AccountKey"));

    // Without this check the test would also pass if nothing had been logged at all.
    EXPECT_GE(cap.Count(engine::LogType::Error), 5);
    std::string all = cap.All();
    EXPECT_EQ(all.find(Secret), std::string::npos) << all;
    EXPECT_EQ(all.find(second), std::string::npos) << all;
    EXPECT_EQ(all.find("not-utf8-secret"), std::string::npos) << all;
}

TEST_F(CredentialStoreTest, AHeldValueIsMaskedInOtherLogLines) {
    ASSERT_TRUE(CredentialStore::Set("AccountKey", Secret));
    engine::LogCapture cap;
    // The secret appears twice, so replacing only its first occurrence would fail.
    engine::Debug::Log(std::string("GET https://example.test/account/") + Secret + "?again=" + Secret);
    EXPECT_EQ(cap.Entries().at(0).message, "GET https://example.test/account/[hidden]?again=[hidden]");
}

TEST_F(CredentialStoreTest, TheFileKeepsItsOrderOnARewrite) {
    // For the repeated "zz" the last value, "three", wins but keeps the place of the first. The
    // new key "mm" goes to the end.
    ASSERT_TRUE(engine::File::WriteAllText(FilePath(), R"({"zz":"one","aa":"two","zz":"three"})"));
    ::chmod(FilePath().c_str(), 0600);
    EXPECT_EQ(CredentialStore::Get("zz"), std::optional<std::string>("three"));
    ASSERT_TRUE(CredentialStore::Set("mm", "four"));
    EXPECT_EQ(engine::File::ReadAllText(FilePath()),
              std::optional<std::string>(R"({"zz":"three","aa":"two","mm":"four"})"
                                         "\n"));
}

} // namespace
