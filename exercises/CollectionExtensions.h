// In-place shuffles of lists and arrays on the engine's seeded generator, and a take-first of lists.
#pragma once

#include "platform/math/Random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace lh {

struct CollectionExtensions {
    // A forward Fisher-Yates shuffle: for i from 0 to n - 2, swap i with a j drawn from [i, n).
    // The draws come in loop order, so a seeded run always gives the same permutation.
    template <class T> static void Shuffle(std::vector<T>& list) { ShuffleRange(list.data(), list.size()); }
    template <class T, std::size_t N> static void Shuffle(std::array<T, N>& array) { ShuffleRange(array.data(), N); }
    template <class T, std::size_t N> static void Shuffle(T (&array)[N]) { ShuffleRange(array, N); }

    // Removes and returns element 0; an empty list gives the default value and stays as it is.
    template <class T> static T TakeFirst(std::vector<T>& list) {
        if (list.empty()) return T{};
        T first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }

private:
    template <class T> static void ShuffleRange(T* items, std::size_t count) {
        if (count < 2) return;
        const auto n = static_cast<int32_t>(count);
        for (int32_t i = 0; i <= n - 2; ++i) {
            int32_t j = engine::Random::Range(i, n);
            using std::swap;
            swap(items[i], items[j]);
        }
    }
};

} // namespace lh
