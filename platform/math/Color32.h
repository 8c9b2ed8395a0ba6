// A colour of four 8-bit channels, as textures store their pixels.
#pragma once

#include <cstdint>

namespace engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

} // namespace engine
