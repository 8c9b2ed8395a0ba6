// FNV-1a 64 with the published offset basis and prime.
#include "platform/content/ContentHash.h"

#include <cctype>

namespace engine {

namespace {
constexpr uint64_t OffsetBasis = 14695981039346656037ull;
constexpr uint64_t Prime = 1099511628211ull;
} // namespace

uint64_t ContentHash::Fnv1a64(std::span<const uint8_t> bytes) {
    // Empty input returns the offset basis unchanged.
    uint64_t h = OffsetBasis;
    for (uint8_t b : bytes) {
        // The XOR comes before the multiply, as the 1a variant requires; swapping them would
        // change the hashes and reject existing bundles.
        h ^= b;
        h *= Prime;
    }
    return h;
}

uint64_t ContentHash::Fnv1a64(std::string_view bytes) {
    return Fnv1a64(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string ContentHash::ToHex(uint64_t hash) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Digits are written from the right, lowest four bits first, so 0x1F becomes fourteen zeros
    // and then "1f".
    for (int i = 15; i >= 0; --i) {
        out[static_cast<size_t>(i)] = digits[hash & 0xF];
        hash >>= 4;
    }
    return out;
}

bool ContentHash::IsWellFormed(std::string_view hex) {
    if (hex.size() != 16) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ContentHash::Matches(std::string_view hex, std::span<const uint8_t> bytes) {
    // This also guarantees the sixteen characters that the loop below indexes.
    if (!IsWellFormed(hex)) return false;
    std::string actual = Of(bytes);
    // ToHex writes lower case, so folding the given side is enough.
    for (size_t i = 0; i < 16; ++i)
        if (std::tolower(static_cast<unsigned char>(hex[i])) != actual[i]) return false;
    return true;
}

} // namespace engine
