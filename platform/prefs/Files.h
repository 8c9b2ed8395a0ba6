// File and path helpers as the engine's class library names them. Failures come back as
// nullopt/false with a log line; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class File {
public:
    static bool Exists(const std::string& path); // a regular file (or a link to one)
    // None, without a log line, for anything but a regular file.
    static std::optional<int64_t> Size(const std::string& path);
    // None (error log) for a missing file or one that is not regular.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
    static std::optional<std::string> ReadAllText(const std::string& path);
    // Replaces the file atomically and durably (see AtomicFile).
    static bool WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
    static bool WriteAllText(const std::string& path, std::string_view text);
    // True when the file is gone afterwards; a missing file is not an error.
    static bool Delete(const std::string& path);
    // Reads an open file to its end and closes it, also on failure; `what` names it in the error line.
    static std::optional<std::string> ReadOpenFile(int fd, const std::string& what, size_t sizeHint = 0);
};

class Directory {
public:
    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::string& path);
    static bool Exists(const std::string& path);
    // A new, empty folder of this user's in the system's temporary folder, named `prefix` and a
    // random tail; none (logged) when it cannot be made.
    static std::optional<std::string> CreateTemporary(std::string_view prefix);
};

class Path {
public:
    // Joins with '/' unless `a` already ends with a separator; a rooted `b` replaces `a`.
    static std::string Combine(std::string_view a, std::string_view b);
    static std::string Combine(std::string_view a, std::string_view b, std::string_view c);
    static std::string GetFileName(std::string_view path);
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // "" when the path has no folder part; the root stays "/".
    static std::string GetDirectoryName(std::string_view path);
    // With the dot (".png"); "" when there is none.
    static std::string GetExtension(std::string_view path);
    static bool IsPathRooted(std::string_view path);

    // For names that come from outside input: joins a relative name to `base` after folding
    // "." and ".." segments ('\\' counts as a separator too). Refuses, with a warning, an empty or
    // absolute name, a NUL byte, and any name that would leave `base` or name `base` itself.
    static std::optional<std::string> SafeCombine(std::string_view base, std::string_view relativeName);
};

} // namespace engine
