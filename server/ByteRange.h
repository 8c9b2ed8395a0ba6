// The part of a file a Range header asks for, read by RFC 9110: one range is served clamped to the
// file, several are answered with the whole file, an unreadable header is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lh::server {

struct ByteRange {
    enum class Kind { Whole, Partial, Unsatisfiable };

    Kind kind = Kind::Whole;
    uint64_t first = 0;
    uint64_t length = 0; // the bytes to send; the whole size for Whole

    static ByteRange For(std::optional<std::string_view> rangeHeader, uint64_t size);
};

} // namespace lh::server
