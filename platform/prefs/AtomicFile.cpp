/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target.
 * Write goes through open, write, sync, close and rename; a failure in any of these removes the
 * temporary if it was created, logs and returns false. The folder is synced last, when the new
 * file is already in place, so failure there only warns. Injected can make one chosen step fail,
 * and both that choice and the sync switch are shared by all calls until a runtime reset.
 */
#include "platform/prefs/AtomicFile.h"

#include "platform/log/Debug.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::optional<AtomicWriteStep> injectedFailure;
const ResetWithRuntime injectedFailureReset{injectedFailure};
bool syncs = true;
const ResetWithRuntime syncsReset{syncs};
std::atomic<unsigned> tempCounter{0}; // outlives resets: temporary names stay unique for the process

const char* StepName(AtomicWriteStep step) {
    switch (step) {
    case AtomicWriteStep::Open: return "create the temporary file";
    case AtomicWriteStep::Write: return "write";
    case AtomicWriteStep::Sync: return "sync";
    case AtomicWriteStep::Close: return "close";
    case AtomicWriteStep::Rename: return "rename over";
    case AtomicWriteStep::SyncFolder: return "sync the folder of";
    }
    return "write";
}

// True when the step is to fail; sets errno so the log reads like a real failure.
bool Injected(AtomicWriteStep step) {
    if (injectedFailure && *injectedFailure == step) {
        errno = EIO;
        return true;
    }
    return false;
}

void LogFailure(AtomicWriteStep step, const std::string& path, int err) {
    Debug::LogError("Could not " + std::string(StepName(step)) + " '" + path + "': " + std::strerror(err));
}

// Examples: "save.dat" gives ".", "/save.dat" gives "/" and "/data/save.dat" gives "/data".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteFully(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take only part of the bytes: if it takes 4 of 10, the loop goes on with the
        // other 6. EINTR means a signal came before anything was written, so the same call is
        // repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> AtomicFile::MoveAside(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        // rename would silently replace an existing file, so names already taken by earlier copies
        // are passed over.
        if (::access(aside.c_str(), F_OK) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        Debug::LogError("Could not move '" + path + "' aside: " + std::strerror(errno));
        return std::nullopt;
    }
    Debug::LogError("Could not move '" + path + "' aside: too many earlier copies");
    return std::nullopt;
}

void AtomicFile::SetFailureForTests(std::optional<AtomicWriteStep> step) { injectedFailure = step; }
void AtomicFile::SetSyncs(bool on) { syncs = on; }

bool AtomicFile::Write(const std::string& path, std::string_view bytes, mode_t mode) {
    // The process id and counter keep writers from sharing a temporary. Being beside the target
    // keeps the rename on one file system, which it needs to be atomic.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(tempCounter++);

    int fd = Injected(AtomicWriteStep::Open) ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        LogFailure(AtomicWriteStep::Open, path, errno);
        return false;
    }

    auto abandon = [&](AtomicWriteStep step, bool closeFd) {
        // Saved first, because close and unlink may overwrite errno before it is logged.
        int err = errno;
        if (closeFd) ::close(fd);
        ::unlink(temp.c_str());
        LogFailure(step, path, err);
        return false;
    };

    if (Injected(AtomicWriteStep::Write) || !WriteFully(fd, bytes)) return abandon(AtomicWriteStep::Write, true);
    // The data is synced before the rename, or a power cut could leave the new name on incomplete
    // contents.
    if (Injected(AtomicWriteStep::Sync) || (syncs && ::fsync(fd) != 0)) return abandon(AtomicWriteStep::Sync, true);
    if (Injected(AtomicWriteStep::Close)) return abandon(AtomicWriteStep::Close, true);
    // The descriptor must not be closed again after a failed close, as its number may already
    // belong to another file; hence false.
    if (::close(fd) != 0) return abandon(AtomicWriteStep::Close, false);
    if (Injected(AtomicWriteStep::Rename) || ::rename(temp.c_str(), path.c_str()) != 0)
        return abandon(AtomicWriteStep::Rename, false);

    // The new file is in place; a folder that cannot be synced only weakens durability.
    if (!syncs && !Injected(AtomicWriteStep::SyncFolder)) return true;
    // An injected folder failure gets here even with syncs off, and goes straight to the warning.
    int dirFd =
        Injected(AtomicWriteStep::SyncFolder) ? -1 : ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        Debug::LogWarning("Could not sync the folder of '" + path + "': " + std::strerror(errno));
    }
    if (dirFd >= 0) ::close(dirFd);
    return true;
}

} // namespace engine
