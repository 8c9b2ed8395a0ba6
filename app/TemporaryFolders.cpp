/*
 * Keeps one mutex-guarded list of folders for the whole process and deletes them from disk, singly
 * or all together.
 */
#include "app/TemporaryFolders.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

namespace lh::app {

namespace {
struct Held {
    std::mutex mutex;
    std::vector<std::filesystem::path> folders;
};
Held& H() {
    static Held held; // outlives resets: folders of the process, removed at its end
    return held;
}
} // namespace

void TemporaryFolders::Add(const std::filesystem::path& folder) {
    std::lock_guard lock(H().mutex);
    H().folders.push_back(folder);
}

void TemporaryFolders::Remove(const std::filesystem::path& folder) {
    std::lock_guard lock(H().mutex);
    auto& folders = H().folders;
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
    // The error code keeps a failed deletion from throwing. The folder has left the list by then,
    // so RemoveAll will not try it again.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

void TemporaryFolders::RemoveAll() {
    std::lock_guard lock(H().mutex);
    for (const auto& folder : H().folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    H().folders.clear();
}

} // namespace lh::app
