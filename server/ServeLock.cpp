#include "server/ServeLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace lh::server {

ServeLock::ServeLock(const std::filesystem::path& dbFile) {
    // A file of its own: opening and closing the database file itself would drop SQLite's locks.
    const std::string path = dbFile.string() + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
            throw std::runtime_error("the database " + dbFile.string() + " is served by another lessonhub-server");
        throw std::runtime_error("cannot lock " + path + ": " + std::strerror(error));
    }
}

ServeLock::~ServeLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace lh::server
