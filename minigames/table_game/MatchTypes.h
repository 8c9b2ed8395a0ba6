// The table game's shared records: the sides, the AI levels and their tuning, the match set-up.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object/Prefab.h"

namespace lh::table_game {

// 1 and 2 are the sides; any other value is no side (the centre serve).
enum class PlayerSide : int32_t { None = 0, Side1 = 1, Side2 = 2 };

enum class AiLevel : int32_t { Easy = 0, Medium = 1, Hard = 2 };

struct AiSettings {
    AiLevel key = AiLevel::Easy;
    float noiseWeight = 0.f;        // share of the wander point in the final target
    float strikeAcceleration = 0.f; // added to the strike offset per physics step
    float strikeRange = 0.f;        // lunge distance, and the largest strike offset
    float maximumAimStep = 0.f;     // world units per physics step
    float aimFollowFactor = 0.f;    // share of the step taken each physics step
};

struct MatchConfig {
    std::shared_ptr<engine::Prefab> side1PaddlePrefab;
    std::shared_ptr<engine::Prefab> side2PaddlePrefab;
    int32_t targetScore = 0; // reached only by equality: 0 or less never ends a match
    bool side1IsHuman = true;
    bool side2IsHuman = true;
    AiLevel side1AiLevel = AiLevel::Easy;
    AiLevel side2AiLevel = AiLevel::Easy;
};

} // namespace lh::table_game
