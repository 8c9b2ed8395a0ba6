// The full restart: start the player executable again and quit this process.
#pragma once

#include <string_view>

namespace lh {

class AppRestart {
public:
    // Begins with a separator: it is appended directly to the folder that holds the data folder.
    static constexpr std::string_view PlayerExecutableName = "/lessonhub";
    static constexpr std::string_view RelaunchFailedLog =
        "The player could not be started again; this one keeps running.";

    static void RestartApplication(bool resume);
    static void RestartNow() { RestartApplication(false); }
};

} // namespace lh
