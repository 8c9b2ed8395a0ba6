// Request targets as the service reads them: the path routing sees, and the spelling-proof form the
// request log masks keys by.
#include "server/RequestTarget.h"

#include <vector>

namespace lh::server {

namespace {

// Turns a raw request target into the path that routing compares, and a path into one canonical
// spelling. Path cuts off scheme, authority, query and fragment before it decodes, so an escaped
// question mark stays part of the path. Normalized undoes no escapes, so it expects a path that
// has been through Path already. Neither keeps state between calls.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != prefix[i]) return false;
    return true;
}

} // namespace

std::string RequestTarget::Path(std::string_view target) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(target, scheme)) {
            std::string_view rest = target.substr(scheme.size());
            size_t end = rest.find_first_of("/?#");
            if (end == std::string_view::npos || rest[end] != '/') target = "/";
            else target = rest.substr(end);
            break;
        }
    }
    target = target.substr(0, target.find_first_of("?#"));
    std::string path;
    path.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        // Escapes are undone in one pass: "%2541" becomes "%41" and is not decoded again.
        if (target[i] == '%' && i + 2 < target.size()) {
            int high = HexValue(target[i + 1]);
            int low = HexValue(target[i + 2]);
            if (high >= 0 && low >= 0) {
                path.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        path.push_back(target[i]);
    }
    return path;
}

std::string RequestTarget::Normalized(std::string_view path) {
    std::vector<std::string> segments;
    size_t start = 0;
    // The test includes start == size so that the last segment, even an empty one, gets its turn;
    // the next start is then size + 1 and ends the loop.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        std::string segment(path.substr(start, end - start));
        for (char& c : segment) c = Lower(c);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(std::move(segment));
        }
        start = end + 1;
    }
    std::string normalized;
    for (const std::string& segment : segments) normalized += "/" + segment;
    bool trailing = !path.empty() && (path.back() == '/' || path.back() == '\\');
    // "/a/b/" keeps its closing slash, and "/a/.." leaves no segments and becomes "/".
    if (normalized.empty() || trailing) normalized += "/";
    return normalized;
}

} // namespace lh::server
