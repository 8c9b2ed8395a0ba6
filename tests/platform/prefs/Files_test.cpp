/*
 * Checks the file, folder and path helpers the stores build on. The file tests work on real files
 * in a temporary folder and show that failures come back as false or an empty optional, each with
 * an error in the log. The path tests are pure string work and need no files; SafeCombine is the
 * one that also logs, with a warning for each name it refuses.
 */
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::Path;

TEST(Files, WriteReadDeleteRoundTrip) {
    lh::test::TempDir dir;
    auto folder = Path::Combine(dir.str(), "a/b");
    ASSERT_TRUE(engine::Directory::CreateDirectory(folder));
    EXPECT_TRUE(engine::Directory::Exists(folder));
    auto file = Path::Combine(folder, "data.bin");
    // Zero bytes, 255 and a newline would show any text conversion or a stop at the first zero.
    std::vector<uint8_t> bytes{0, 1, 255, '\n', 0};
    ASSERT_TRUE(engine::File::WriteAllBytes(file, bytes));
    EXPECT_TRUE(engine::File::Exists(file));
    EXPECT_FALSE(engine::File::Exists(folder));
    EXPECT_EQ(engine::File::Size(file), 5);
    EXPECT_EQ(engine::File::ReadAllBytes(file), bytes);
    ASSERT_TRUE(engine::File::WriteAllText(file, "replaced"));
    EXPECT_EQ(engine::File::ReadAllText(file), "replaced");
    EXPECT_TRUE(engine::File::Delete(file));
    EXPECT_TRUE(engine::File::Delete(file)); // already gone is fine
    EXPECT_FALSE(engine::File::Exists(file));
}

TEST(Files, FailuresAreReportedAndLogged) {
    lh::test::TempDir dir;
    engine::LogCapture cap;
    EXPECT_FALSE(engine::File::ReadAllBytes(dir.str() + "/missing").has_value());
    EXPECT_FALSE(engine::File::ReadAllText(dir.str()).has_value()); // a folder
    // Writing doesn't create missing parent folders; that is left to CreateDirectory.
    EXPECT_FALSE(engine::File::WriteAllText(dir.str() + "/no/such/folder/f", "x"));
    ASSERT_TRUE(engine::File::WriteAllText(dir.str() + "/f", "x"));
    // "f" is a regular file, so no folder can be made below it.
    EXPECT_FALSE(engine::Directory::CreateDirectory(dir.str() + "/f/sub"));
    engine::AtomicFile::SetFailureForTests(engine::AtomicWriteStep::Close);
    EXPECT_FALSE(engine::File::WriteAllText(dir.str() + "/f", "y"));
    engine::AtomicFile::SetFailureForTests(std::nullopt);
    EXPECT_EQ(engine::File::ReadAllText(dir.str() + "/f"), "x");
    // One error for each of the five failed calls: two reads, the write without a folder, the
    // folder below a file and the failed close. The calls that succeed add none.
    EXPECT_EQ(cap.Count(engine::LogType::Error), 5);
}

TEST(Files, PathPieces) {
    EXPECT_EQ(Path::Combine("/data", "catalog.json"), "/data/catalog.json");
    // A later absolute part replaces what came before it, and an empty part adds no separator.
    EXPECT_EQ(Path::Combine("/data/", "/abs"), "/abs");
    EXPECT_EQ(Path::Combine("", "x"), "x");
    EXPECT_EQ(Path::Combine("/data/", "x"), "/data/x");
    EXPECT_EQ(Path::Combine("a", "b", "c.txt"), "a/b/c.txt");
    EXPECT_EQ(Path::GetFileName("/a/b/c.tar.gz"), "c.tar.gz");
    EXPECT_EQ(Path::GetFileName("/a/b/"), "");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("/a/b/c.tar.gz"), "c.tar");
    EXPECT_EQ(Path::GetDirectoryName("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(Path::GetDirectoryName("c.txt"), "");
    EXPECT_EQ(Path::GetDirectoryName("/c.txt"), "/");
    // Only dots in the last part of the path count, so the folder "a.b" gives no extension, and
    // neither does a name that merely ends in a dot.
    EXPECT_EQ(Path::GetExtension("/a.b/c.PNG"), ".PNG");
    EXPECT_EQ(Path::GetExtension("/a.b/c"), "");
    EXPECT_EQ(Path::GetExtension("c."), "");
}

// Names are resolved piece by piece, with a backslash counting as a separator. "a/../b" goes down,
// up and down again and stays inside, but "a/../../x" climbs above the base and is refused. Names
// that resolve to the base itself, such as "." or "a/..", are refused too, while "..a" is an
// ordinary name.
TEST(Files, SafeCombineKeepsOutsideNamesInsideTheirFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"photo.png", "/base/photo.png"},
        {"sub/photo.png", "/base/sub/photo.png"},
        {"./a/./b", "/base/a/b"},
        {"a//b", "/base/a/b"},
        {"a/../b", "/base/b"},
        {"a\\b", "/base/a/b"},
        {"..", std::nullopt},
        {"../x", std::nullopt},
        {"a/../../x", std::nullopt},
        {"a\\..\\..\\x", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\share\\x", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"a/..", std::nullopt},
        {"..a/b..", "/base/..a/b.."},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case ties the one warning to the name that caused it.
        engine::LogCapture cap;
        EXPECT_EQ(Path::SafeCombine("/base", c.name), c.expected) << c.name;
        EXPECT_EQ(cap.Count(engine::LogType::Warning), c.expected ? 0 : 1) << c.name;
    }
    // The length is given because a plain literal would end at the zero byte and pass "a" instead.
    EXPECT_EQ(Path::SafeCombine("/base", std::string("a\0b", 3)), std::nullopt);
    EXPECT_EQ(Path::SafeCombine("", "x/y"), "x/y");
}

} // namespace
