// Small array helpers of the content code.
#pragma once

#include <optional>
#include <vector>

namespace lh {

class ArrayUtil {
public:
    // A new array: the old one's elements and `item` at the end (just `item` when there is no old one).
    template <class T> static std::vector<T> Append(const std::optional<std::vector<T>>& array, T item) {
        std::vector<T> result = array ? *array : std::vector<T>{};
        result.push_back(std::move(item));
        return result;
    }
    template <class T> static std::vector<T> Append(const std::vector<T>& array, T item) {
        std::vector<T> result = array;
        result.push_back(std::move(item));
        return result;
    }
};

} // namespace lh
