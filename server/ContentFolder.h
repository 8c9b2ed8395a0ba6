// The content server's files: finds a requested file inside the content folder and nowhere else.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lh::server {

class ContentFolder {
public:
    // An empty root serves nothing.
    explicit ContentFolder(const std::filesystem::path& root);

    bool Enabled() const { return !root_.empty(); }

    // The regular file named by a relative request path, with every symlink resolved; none when
    // the path is unsafe, leaves the folder, or names no regular file.
    std::optional<std::filesystem::path> Resolve(std::string_view relativePath) const;

    static bool IsSafeRelativePath(std::string_view relativePath);
    static std::string ContentTypeFor(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
};

} // namespace lh::server
