#include "tests/support/TempDir.h"

#include "platform/prefs/Files.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace lh::test {

namespace {

struct Live {
    std::mutex mutex;
    std::set<std::filesystem::path> folders;
};
Live& L() {
    static Live* live = new Live; // never destroyed: the exit and death handlers use it last
    return *live;
}

void Remove(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(folder, ec);
}

// A test that ends the process (a failed check that exits, a sanitizer report) never runs its
// destructors: the folders still held go at exit or at the sanitizer's death.
void RemoveLive() {
    std::unique_lock lock(L().mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;
    for (const auto& folder : L().folders) Remove(folder);
    L().folders.clear();
}

void Track(const std::filesystem::path& folder) {
    static std::once_flag once;
    std::call_once(once, [] {
        std::atexit(RemoveLive);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(RemoveLive);
#endif
    });
    std::lock_guard lock(L().mutex);
    L().folders.insert(folder);
}

} // namespace

TempDir::TempDir() {
    auto folder = engine::Directory::CreateTemporary("lessonhub-test");
    if (!folder) throw std::runtime_error("cannot create a temporary folder");
    path_ = *folder;
    Track(path_);
}

TempDir::~TempDir() {
    {
        std::lock_guard lock(L().mutex);
        L().folders.erase(path_);
    }
    Remove(path_);
}

} // namespace lh::test
