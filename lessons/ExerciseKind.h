// The kinds of entries of the info and links page, each with its icon; a content row names its
// kind by the member's name.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/Sprite.h"

namespace lh {

enum class ExerciseKind : int32_t {
    WebLink = 0,
    MediaLink = 1,
    TapAnswer = 2,
    PickByName = 3,
    Match = 4,
    SequencedMatch = 5,
    DragAndDrop = 6,
    ConnectDots = 7,
    LinePairing = 8,
    PathBoard = 9,
    PictureQuiz = 10,
    PictureChoice = 11,
    FloatingItems = 12,
    LetterHunt = 13,
    QuestionQuiz = 14,
    PictureStage = 15,
    MovingTarget = 16,
    NameReveal = 17,
    ColourPaint = 18,
    QuestionPaint = 19,
    SwatchPaint = 20,
    CountPaint = 21,
    ItemBoard = 22,
    MiniGame = 23,
};

inline constexpr int ExerciseKindCount = 24;

inline constexpr std::array<std::string_view, ExerciseKindCount> ExerciseKindNames = {
    "WebLink",       "MediaLink",     "TapAnswer",    "PickByName",   "Match",        "SequencedMatch",
    "DragAndDrop",   "ConnectDots",   "LinePairing",  "PathBoard",    "PictureQuiz",  "PictureChoice",
    "FloatingItems", "LetterHunt",    "QuestionQuiz", "PictureStage", "MovingTarget", "NameReveal",
    "ColourPaint",   "QuestionPaint", "SwatchPaint",  "CountPaint",   "ItemBoard",    "MiniGame",
};

// By member name, case-sensitive; none for any other text.
inline std::optional<ExerciseKind> ParseExerciseKind(std::string_view name) {
    for (int i = 0; i < ExerciseKindCount; ++i)
        if (ExerciseKindNames[static_cast<size_t>(i)] == name) return static_cast<ExerciseKind>(i);
    return std::nullopt;
}

// One entry of the page's icon table.
struct ExerciseIconSprite {
    ExerciseKind kind = ExerciseKind::WebLink;
    std::shared_ptr<engine::Sprite> sprite;
};

} // namespace lh
