// A place in the curriculum tree as four levels (course, tab, unit, item), compared as a value;
// -1 marks a level below the element's own.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace lh {

struct CurriculumLevels {
    int32_t Level1 = -1;
    int32_t Level2 = -1;
    int32_t Level3 = -1;
    int32_t Level4 = -1;

    // Lexicographic over the four levels in order.
    auto operator<=>(const CurriculumLevels&) const = default;
};

struct CurriculumLevelsHash {
    std::size_t operator()(const CurriculumLevels& p) const {
        std::size_t h = std::hash<int32_t>{}(p.Level1);
        for (int32_t v : {p.Level2, p.Level3, p.Level4}) h = h * 1000003u ^ std::hash<int32_t>{}(v);
        return h;
    }
};

} // namespace lh
