// A snapshot of the state a layer plays (or moves to), as the animator reports it.
#pragma once

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0; // hash of "Layer.State"
    int tagHash = 0;
    // Whole part: completed loops; a non-looping state keeps growing past 1 while it stays.
    float normalizedTime = 0.f;
    float length = 0.f; // seconds of one loop at the state's speed
    float speed = 1.f;
    float speedMultiplier = 1.f;
    bool loop = false;

    // Matches the short name ("Run") or the full path ("Base Layer.Run").
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
    int nameHash() const { return fullPathHash; }
};

} // namespace engine
