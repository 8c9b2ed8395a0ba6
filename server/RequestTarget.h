// Request targets as the service reads them: the path routing sees, and the spelling-proof form the
// request log masks keys by.
#pragma once

#include <string>
#include <string_view>

namespace lh::server {

class RequestTarget {
public:
    // The decoded path: an absolute-form target reduced to its path, the query dropped, percent
    // escapes undone (an escape that is not two hex digits stays as it is). Empty for "?x".
    static std::string Path(std::string_view target);

    // The path with ASCII letters lowered, empty and "." segments dropped and ".." applied, so
    // "//API/v1/./account/KEY" and "/api/v1/account/KEY" read alike. Backslashes count as slashes.
    static std::string Normalized(std::string_view path);
};

} // namespace lh::server
