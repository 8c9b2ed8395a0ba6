// The claim of one serving process on a database file: a second service on the same file is
// refused, so what a service remembers of its store is never changed by another writer.
#pragma once

#include <filesystem>

namespace lh::server {

class ServeLock {
public:
    // Locks "<database>.lock" (made 0600 when missing); throws std::runtime_error when another
    // process holds it or the file cannot be opened. Released on destruction or process exit.
    explicit ServeLock(const std::filesystem::path& dbFile);
    ~ServeLock();
    ServeLock(const ServeLock&) = delete;
    ServeLock& operator=(const ServeLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace lh::server
