// Every input a fuzz harness once failed on (a crash, a hang, a memory blow-up, a broken property)
// is kept in tests/fuzz_regressions/<harness>/ and replayed here through the harness's own entry
// function, with each harness's seeds. Inputs of findings not yet mended sit in
// <harness>/pending/: they are listed as disabled tests (run them with --gtest_also_run_disabled_tests).
#include "fuzz/entries/FuzzEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

// A kept input that once asked for hundreds of megabytes fails here as under the fuzzer (512 MB).
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=512:allocator_may_return_null=0"; }

namespace lh::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path Kept = fs::path(LH_SOURCE_DIR) / "tests" / "fuzz_regressions";

struct Case {
    std::string harness;
    fs::path file;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.harness << ": " << c.file.string(); }

std::string TestName(const Case& c) {
    std::string name = c.harness + "_" + c.file.filename().string();
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& item : fs::directory_iterator(folder))
        if (item.is_regular_file() && item.path().filename().string()[0] != '.') files.push_back(item.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Case> KeptCases(bool pending) {
    std::vector<Case> cases;
    for (const Entry& e : Entries()) {
        fs::path folder = Kept / e.name;
        if (pending) folder /= "pending";
        for (const fs::path& file : FilesIn(folder)) cases.push_back({std::string(e.name), file});
    }
    return cases;
}

std::vector<Case> SeedCases() {
    std::vector<Case> cases;
    for (const Entry& e : Entries()) {
        std::string_view list = e.seeds;
        while (!list.empty()) {
            size_t semi = list.find(';');
            fs::path seed = fs::path(LH_SOURCE_DIR) / std::string(list.substr(0, semi));
            list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
            std::vector<fs::path> files = fs::is_directory(seed) ? FilesIn(seed) : std::vector<fs::path>{seed};
            for (const fs::path& file : files) cases.push_back({std::string(e.name), file});
        }
    }
    return cases;
}

class Replay : public ::testing::TestWithParam<Case> {};

TEST_P(Replay, Input) {
    const Case& c = GetParam();
    std::ifstream in(c.file, std::ios::binary);
    ASSERT_TRUE(in) << c.file;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EntryFunction entry = FindEntry(c.harness);
    ASSERT_NE(entry, nullptr);
    // A hang ends the test instead of waiting for the suite's timeout.
    ::alarm(60);
    entry(bytes);
    ::alarm(0);
}

auto Name = [](const ::testing::TestParamInfo<Case>& info) { return TestName(info.param); };

INSTANTIATE_TEST_SUITE_P(Seeds, Replay, ::testing::ValuesIn(SeedCases()), Name);
INSTANTIATE_TEST_SUITE_P(Kept, Replay, ::testing::ValuesIn(KeptCases(false)), Name);
INSTANTIATE_TEST_SUITE_P(DISABLED_Pending, Replay, ::testing::ValuesIn(KeptCases(true)), Name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Replay);

// A folder that names no harness would never be replayed.
TEST(FuzzRegressions, EveryFolderNamesAHarness) {
    std::set<std::string> names;
    for (const Entry& e : Entries()) names.insert(std::string(e.name));
    for (const auto& item : fs::directory_iterator(Kept)) {
        if (!item.is_directory()) continue;
        EXPECT_TRUE(names.count(item.path().filename().string())) << item.path();
    }
}

TEST(FuzzRegressions, EverySeedExists) {
    for (const Case& c : SeedCases()) EXPECT_TRUE(fs::is_regular_file(c.file)) << c.harness << ": " << c.file;
}

} // namespace
} // namespace lh::fuzz
