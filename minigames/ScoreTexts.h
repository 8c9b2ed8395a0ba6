// The score texts the paddle-and-ball game and the table game's labels share: a pad before scores
// below 10, and the text shown for no score after a restart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lh {

struct ScoreTexts {
    static constexpr std::string_view PadPrefix = "0";
    static constexpr std::string_view ZeroScoreText = "00";

    // 3 gives the pad and 3, 12 gives 12.
    static std::string Format(int32_t score) {
        std::string digits = std::to_string(score);
        return score < 10 ? std::string(PadPrefix) + digits : digits;
    }
};

} // namespace lh
