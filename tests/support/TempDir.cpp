#include "tests/support/TempDir.h"

#include "platform/prefs/Files.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace lh::test {

TempDir::TempDir() {
    auto folder = engine::Directory::CreateTemporary("lessonhub-test");
    if (!folder) throw std::runtime_error("cannot create a temporary folder");
    path_ = *folder;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

} // namespace lh::test
