// The content server's files: finds a requested file inside the content folder and nowhere else.
#include "server/ContentFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace lh::server {

namespace fs = std::filesystem;

// Maps a requested relative path to a regular file under one root folder and names its content
// type. The constructor resolves the root once, and leaves root_ unset when the folder is missing
// or not a directory. Resolve first checks the path as text with IsSafeRelativePath, then resolves
// links and compares the result with that stored root, so both sides must be in canonical form.
// ContentTypeFor uses only the file's extension.
ContentFolder::ContentFolder(const fs::path& root) {
    if (root.empty()) return;
    std::error_code ec;
    fs::path canonical = fs::canonical(root, ec);
    if (!ec && fs::is_directory(canonical, ec)) root_ = canonical;
}

bool ContentFolder::IsSafeRelativePath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    if (relativePath.find('\0') != std::string_view::npos || relativePath.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The <= lets a trailing slash give one last empty segment, which passes: "a/" yields "a" and
    // "".
    while (start <= relativePath.size()) {
        size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos) end = relativePath.size();
        std::string_view segment = relativePath.substr(start, end - start);
        // Only a whole segment counts, so "a/../b" is refused while "a..b" passes.
        if (segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> ContentFolder::Resolve(std::string_view relativePath) const {
    if (!Enabled() || !IsSafeRelativePath(relativePath)) return std::nullopt;
    std::error_code ec;
    // Follows symbolic links in the part that exists, so a link leading out of the root shows its
    // real target to the comparison below. A missing tail is kept and fails the regular file test.
    fs::path resolved = fs::weakly_canonical(root_ / fs::path(relativePath), ec);
    if (ec) return std::nullopt;
    // Compared component by component, so "/srv/content-other" is not inside "/srv/content".
    auto [rootEnd, fileEnd] = std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
    // The root must be used up and something must remain: the root folder itself is refused.
    if (rootEnd != root_.end() || fileEnd == resolved.end()) return std::nullopt;
    if (!fs::is_regular_file(resolved, ec)) return std::nullopt;
    return resolved;
}

std::string ContentFolder::ContentTypeFor(const fs::path& file) {
    // Keys are lower case because the extension is lowered before the search. The array size must
    // match the entries: a spare empty pair would match files without an extension.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> types{{
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".csv", "text/csv; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".mp4", "video/mp4"},
        {".webm", "video/webm"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".mp3", "audio/mpeg"},
        {".hash", "text/plain; charset=utf-8"},
        {".bundle", "application/octet-stream"},
    }};
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [ext, type] : types)
        if (ext == extension) return std::string(type);
    return "application/octet-stream";
}

} // namespace lh::server
