// The scene content spawner's shared state. Here so far: the area in which the player was last
// found; the location of targets comes with the rest of it.
#pragma once

#include <cstdint>

namespace lh {

class LevelContentSpawner {
public:
    static inline int32_t CurrentArea = 0;
};

} // namespace lh
