// Ids and their text form.
#include "scene_components/travel_and_events/SceneStateId.h"

#include <random>

namespace lh {

// Gives a scene state key its printable form and makes fresh random ids. A mode value outside the
// enum prints as "Unknown" instead of failing.
std::string_view SceneStateModeName(SceneStateMode mode) {
    switch (mode) {
    case SceneStateMode::None: return "None";
    case SceneStateMode::RestoreOnly: return "RestoreOnly";
    case SceneStateMode::CaptureOnly: return "CaptureOnly";
    case SceneStateMode::CaptureAndRestore: return "CaptureAndRestore";
    case SceneStateMode::Always: return "Always";
    }
    return "Unknown";
}

std::string SceneStateId::ToString() const {
    return id + std::string(Separator) + std::string(SceneStateModeName(mode));
}

std::string SceneStateId::NewGuid() {
    // outlives resets: a source of fresh ids, never replayed, shared with nothing that replays
    static std::mt19937_64 generator{std::random_device{}()};
    uint64_t hi = generator(), lo = generator();
    // Bits 12 to 15 of the high half become the first digit of the third group, which therefore
    // reads 4.
    hi = (hi & ~0xF000ull) | 0x4000ull;             // version 4
    // The top two bits become binary 10, so the fourth group starts with 8, 9, a or b.
    lo = (lo & ~(0xC0ull << 56)) | (0x80ull << 56); // the RFC 4122 variant
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    // `fromBit` is one past the highest bit to print: put(hi, 16, 4) shifts by 12, 8, 4 and 0,
    // giving the lowest four digits, highest first.
    auto put = [&](uint64_t v, int fromBit, int nibbles) {
        for (int i = 0; i < nibbles; ++i) out.push_back(Hex[(v >> (fromBit - 4 * (i + 1))) & 0xF]);
    };
    put(hi, 64, 8);
    out.push_back('-');
    put(hi, 32, 4);
    out.push_back('-');
    put(hi, 16, 4);
    out.push_back('-');
    put(lo, 64, 4);
    out.push_back('-');
    put(lo, 48, 12);
    return out;
}

} // namespace lh
