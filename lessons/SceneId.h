// The hub scenes by number; the names are the scene names in the build.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lh {

enum class SceneId : int32_t {
    HubTown = 0,
    HubIsland = 1,
};

struct SceneIds {
    static constexpr std::array<std::string_view, 2> Names{"HubTown", "HubIsland"};

    // None for a number that names no hub scene.
    static std::optional<std::string_view> NameOf(int32_t value) {
        if (value < 0 || static_cast<size_t>(value) >= Names.size()) return std::nullopt;
        return Names[static_cast<size_t>(value)];
    }
};

} // namespace lh
