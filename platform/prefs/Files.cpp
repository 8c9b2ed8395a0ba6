/*
 * Wraps POSIX calls and std::filesystem for whole-file reads, writes, folders and path text. Both
 * whole-file readers go through ReadWhole, which opens and checks the file, then hands the
 * descriptor to ReadOpenFile to drain and close. Writes are passed on to AtomicFile. The Path
 * functions work on the text alone and do not ask the disk whether anything exists.
 */
#include "platform/prefs/Files.h"

#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::optional<std::string> ReadWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Debug::LogError("Could not open '" + path + "': " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so folders have to be turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Debug::LogError("Could not read '" + path + "': not a regular file");
        return std::nullopt;
    }
    return File::ReadOpenFile(fd, "'" + path + "'", static_cast<size_t>(st.st_size));
}

bool IsSeparator(char c) { return c == '/'; }

} // namespace

bool File::Exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link whose target is gone counts as not existing.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> File::ReadOpenFile(int fd, const std::string& what, size_t sizeHint) {
    std::string data;
    // The hint only saves reallocations. The loop below runs to the end of the file, so one that
    // grew or shrank since it was measured is still read correctly.
    data.reserve(sizeHint);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived; nothing is lost by trying
            // again.
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno before the message is built.
            int err = errno;
            ::close(fd);
            Debug::LogError("Could not read " + what + ": " + std::strerror(err));
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return data;
}

std::optional<int64_t> File::Size(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<int64_t>(st.st_size);
}

std::optional<std::vector<uint8_t>> File::ReadAllBytes(const std::string& path) {
    auto text = ReadWhole(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> File::ReadAllText(const std::string& path) { return ReadWhole(path); }

bool File::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
    return AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool File::WriteAllText(const std::string& path, std::string_view text) { return AtomicFile::Write(path, text); }

bool File::Delete(const std::string& path) {
    // unlink removes a link itself, not its target.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Debug::LogError("Could not delete '" + path + "': " + std::strerror(errno));
    return false;
}

std::optional<std::string> Directory::CreateTemporary(std::string_view prefix) {
    std::error_code ec;
    auto root = std::filesystem::temp_directory_path(ec);
    if (ec) root = "/tmp";
    std::string tmpl = (root / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and `tmpl`
    // holds the real folder name afterwards.
    if (!mkdtemp(tmpl.data())) {
        Debug::LogError("Could not create a temporary folder in " + root.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return tmpl;
}

bool Directory::CreateDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Success is judged by the folder being there, because create_directories also returns false
    // when it already existed.
    if (std::filesystem::is_directory(path, ec)) return true;
    Debug::LogError("Could not create the folder '" + path + "': " + (ec ? ec.message() : "not a folder"));
    return false;
}

bool Directory::Exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Path::Combine(std::string_view a, std::string_view b) {
    // An empty part adds no separator: "a" and "" give "a". After the next line `out` cannot be
    // empty, so back() is valid.
    if (b.empty()) return std::string(a);
    if (a.empty() || IsPathRooted(b)) return std::string(b);
    std::string out(a);
    if (!IsSeparator(out.back())) out += '/';
    out += b;
    return out;
}

std::string Path::Combine(std::string_view a, std::string_view b, std::string_view c) {
    // Joined from the left, so a rooted `c` discards both `a` and `b`.
    return Combine(Combine(a, b), c);
}

std::string Path::GetFileName(std::string_view path) {
    auto slash = path.find_last_of('/');
    // A path that ends in a slash has an empty name: "a/b/" gives "".
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
    std::string name = GetFileName(path);
    auto dot = name.find_last_of('.');
    // Only the last dot counts: "a.tar.gz" gives "a.tar", and ".cfg" gives "".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Path::GetDirectoryName(std::string_view path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return "";
    // Fold repeated separators before the name ("a//b" -> "a").
    auto end = path.find_last_not_of('/', slash);
    // Only slashes stand before the name, as in "/x", so the folder is the root.
    if (end == std::string_view::npos) return "/";
    return std::string(path.substr(0, end + 1));
}

std::string Path::GetExtension(std::string_view path) {
    // Cutting to the name first keeps a dot in a folder from counting: "v1.2/readme" has no
    // extension. A final dot, as in "a.", gives none either.
    std::string name = GetFileName(path);
    auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return "";
    return name.substr(dot);
}

bool Path::IsPathRooted(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> Path::SafeCombine(std::string_view base, std::string_view relativeName) {
    auto refuse = [&](const char* why) -> std::optional<std::string> {
        Debug::LogWarning("Refused the file name '" + std::string(relativeName) + "': " + why);
        return std::nullopt;
    };
    if (relativeName.empty()) return refuse("it is empty");
    if (relativeName.find('\0') != std::string_view::npos) return refuse("it holds a NUL byte");
    if (relativeName.front() == '/' || relativeName.front() == '\\') return refuse("it is an absolute path");

    // Used as a stack of the segments kept so far: "a/b/../c.png" pushes a and b, pops b, then
    // pushes c.png. The views point into `relativeName`.
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The bound is inclusive because a trailing separator leaves `start` equal to the size; that
    // last segment is empty and is skipped.
    while (start <= relativeName.size()) {
        size_t end = relativeName.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = relativeName.size();
        std::string_view seg = relativeName.substr(start, end - start);
        if (seg == "..") {
            // Checked at each step, not on the final result, so "../x/y" is refused even if x is
            // the base folder's own name.
            if (parts.empty()) return refuse("it leaves its folder");
            parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = end + 1;
    }
    // Reached by names such as "." or "a/..", which fold away to nothing.
    if (parts.empty()) return refuse("it names no file inside its folder");

    std::string out(base);
    for (auto seg : parts) {
        // An empty base gets no leading slash, so the result stays relative.
        if (!out.empty() && out.back() != '/') out += '/';
        out += seg;
    }
    return out;
}

} // namespace engine
