// Names the exercise pieces share: the items' intro state and the effects root of a scene.
#pragma once

#include <string_view>

namespace lh {

struct ExerciseNames {
    // Played on every answer element when a screen opens, and on the mascot's intro line.
    static constexpr std::string_view ItemIntroState = "ItemIntro";
    // Played on a talking character when it has finished speaking.
    static constexpr std::string_view AfterAnswerState = "AfterAnswer";
    // The scene object under which wide-screen decorations and front objects are placed.
    static constexpr std::string_view FxRootName = "FxRoot";
};

} // namespace lh
