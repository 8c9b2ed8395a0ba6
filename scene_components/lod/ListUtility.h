// Small static helpers over lists and vectors that scene components share.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

namespace lh {

class ListUtility {
public:
    // a + (b - a) * 0.5, per component in that order (float32).
    static engine::Vector3 Midpoint(const engine::Vector3& a, const engine::Vector3& b) { return a + (b - a) * 0.5f; }

    // In place, from the engine's random stream: entry i trades with one drawn from [i, n). A list of
    // fewer than two entries draws nothing, so the stream stays where it was.
    template <class T> static std::vector<T>& Shuffle(std::vector<T>& list) {
        const auto n = static_cast<int32_t>(list.size());
        if (n < 2) return list;
        for (int32_t i = 0; i < n - 1; ++i) {
            const int32_t j = engine::Random::Range(i, n);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }

    // Drops the empty references, from the back so the indices still to visit stay valid.
    template <class T> static void RemoveNulls(std::vector<T>& list) {
        for (size_t i = list.size(); i-- > 0;)
            if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
};

} // namespace lh
