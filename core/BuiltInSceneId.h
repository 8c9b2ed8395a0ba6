// The built-in additive scenes (scenes of the build, not of the content catalog); the value names
// are the scene names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lh {

enum class BuiltInSceneId : int32_t {
    PaintStudio = 0,
    MusicRoom = 1,
    Theatre = 2,
};

struct BuiltInSceneIds {
    static constexpr std::array<std::string_view, 3> Names{"PaintStudio", "MusicRoom", "Theatre"};

    // None for a number that names no built-in scene.
    static std::optional<std::string_view> NameOf(int32_t value) {
        if (value < 0 || static_cast<size_t>(value) >= Names.size()) return std::nullopt;
        return Names[static_cast<size_t>(value)];
    }
    static std::optional<std::string_view> NameOf(BuiltInSceneId id) { return NameOf(static_cast<int32_t>(id)); }
};

} // namespace lh
