// Layers by number and name, and the bit sets of layers that physics queries filter with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }

    // The bit of a layer with the shift count taken modulo 32, as C# shifts an int: a missing
    // layer (-1) therefore gives bit 31.
    static constexpr int32_t Bit(int layer) { return static_cast<int32_t>(1u << (static_cast<unsigned>(layer) & 31u)); }
    constexpr bool Contains(int layer) const { return (value & Bit(layer)) != 0; }

    // -1 for a name no layer has (also for the empty name).
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name or out of 0..31.
    static std::string LayerToName(int layer);
    // Names that name no layer are skipped.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names> static int32_t GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }

    // Names a project layer (the engine's built-in ones are there from the start). Refused with a
    // logged error outside 0..31 or for an empty name.
    static bool DefineLayer(int layer, std::string_view name);
    // Back to the built-in layers only. For tests; a runtime reset does the same.
    static void ResetLayers();
};

} // namespace engine
