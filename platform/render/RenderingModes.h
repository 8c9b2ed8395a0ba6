// The renderers' shadow and motion-vector modes, with the engine's numbers.
#pragma once

#include <cstdint>

namespace engine {

enum class ShadowCastingMode : int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class MotionVectorGenerationMode : int32_t { Camera = 0, Object = 1, ForceNoMotion = 2 };

} // namespace engine
