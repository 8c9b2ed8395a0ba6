// The key and the capture mode under which a scene object's state survives a scene load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lh {

// The hub tests for 0, 1 and 2 only: every other value is captured and restored.
enum class SceneStateMode : int32_t { None = 0, RestoreOnly = 1, CaptureOnly = 2, CaptureAndRestore = 3, Always = 4 };

std::string_view SceneStateModeName(SceneStateMode mode);

struct SceneStateId {
    static constexpr std::string_view Separator = " / ";

    std::string id = NewGuid();
    SceneStateMode mode = SceneStateMode::CaptureAndRestore;

    // The id, the separator and the mode's name.
    std::string ToString() const;

    // A fresh version-4 GUID in its 36-character lower-case form. Drawn from a generator of its
    // own, so a seeded engine::Random replays the same whatever ids are made.
    static std::string NewGuid();
};

} // namespace lh
