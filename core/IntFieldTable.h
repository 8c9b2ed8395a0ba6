// A component's named int fields that the tester presets set by name: each tunable component
// declares its table, so a preset can only touch what the component offers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace lh {

template <class T> struct IntField {
    std::string_view Name;
    void (*Set)(T& target, int32_t value);
};

template <class T> using IntFieldTable = std::span<const IntField<T>>;

} // namespace lh
