// The content hash of catalogs and bundles: FNV-1a, 64 bits, written as 16 lower-case hex digits.
// It guards against a damaged or stale download, not against a hostile server (the catalog that
// names the hash comes from the same server).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class ContentHash {
public:
    static uint64_t Fnv1a64(std::span<const uint8_t> bytes);
    static uint64_t Fnv1a64(std::string_view bytes);
    static std::string ToHex(uint64_t hash);
    static std::string Of(std::span<const uint8_t> bytes) { return ToHex(Fnv1a64(bytes)); }
    static std::string Of(std::string_view bytes) { return ToHex(Fnv1a64(bytes)); }
    // 16 hex digits (any case); compared without regard to case.
    static bool IsWellFormed(std::string_view hex);
    // False for a malformed hex string.
    static bool Matches(std::string_view hex, std::span<const uint8_t> bytes);
};

} // namespace engine
