// The part of a file a Range header asks for, read by RFC 9110: one range is served clamped to the
// file, several are answered with the whole file, an unreadable header is ignored.
#include "server/ByteRange.h"

#include <limits>

namespace lh::server {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Digits only; a number too large for 64 bits saturates, which clamps or refuses it as it should.
std::optional<uint64_t> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) value = std::numeric_limits<uint64_t>::max();
        else value = value * 10 + digit;
    }
    return value;
}

bool UnitIsBytes(std::string_view unit) {
    if (unit.size() != 5) return false;
    for (size_t i = 0; i < 5; ++i)
        if ((unit[i] | 0x20) != "bytes"[i]) return false;
    return true;
}

} // namespace

ByteRange ByteRange::For(std::optional<std::string_view> rangeHeader, uint64_t size) {
    ByteRange whole{Kind::Whole, 0, size};
    if (!rangeHeader) return whole;
    std::string_view header = Trim(*rangeHeader);
    size_t equals = header.find('=');
    if (equals == std::string_view::npos || !UnitIsBytes(Trim(header.substr(0, equals)))) return whole;
    std::string_view ranges = header.substr(equals + 1);
    // Empty list elements are allowed by the list syntax; anything beyond one range is several.
    std::string_view rangeText;
    int count = 0;
    while (true) {
        size_t comma = ranges.find(',');
        std::string_view item = Trim(ranges.substr(0, comma));
        if (!item.empty()) {
            rangeText = item;
            ++count;
        }
        if (comma == std::string_view::npos) break;
        ranges.remove_prefix(comma + 1);
    }
    if (count != 1) return whole;

    size_t dash = rangeText.find('-');
    if (dash == std::string_view::npos) return whole;
    std::string_view firstText = rangeText.substr(0, dash);
    std::string_view lastText = rangeText.substr(dash + 1);
    ByteRange refused{Kind::Unsatisfiable, 0, 0};
    if (firstText.empty()) {
        std::optional<uint64_t> suffix = Number(lastText);
        if (!suffix) return whole;
        if (*suffix == 0 || size == 0) return refused;
        uint64_t length = *suffix < size ? *suffix : size;
        return {Kind::Partial, size - length, length};
    }
    std::optional<uint64_t> first = Number(firstText);
    if (!first) return whole;
    uint64_t last = std::numeric_limits<uint64_t>::max();
    if (!lastText.empty()) {
        std::optional<uint64_t> given = Number(lastText);
        if (!given || *given < *first) return whole;
        last = *given;
    }
    if (*first >= size) return refused;
    if (last > size - 1) last = size - 1;
    return {Kind::Partial, *first, last - *first + 1};
}

} // namespace lh::server
