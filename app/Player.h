// The headless player: sample content, the start-up hooks, the start scene, the frame loop and
// the learner's script, against the in-process local service or a real one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lh::app {

struct PlayerOptions {
    std::filesystem::path dataPath;   // the sample content (lessonhub_Data beside the executable)
    std::filesystem::path scriptPath; // empty: the sample script in the data folder
    std::string serverUrl;            // empty: the local service, in-process
    std::string login;                // for --server
    std::string password;             // for --server; never printed
    // A scene to start in instead of the start screen; such a run has no sign-in and passes when
    // its script ends.
    std::string startScene;
    bool realtime = false;
    bool quiet = false;
    float maxGameSeconds = 1800.f; // the whole run, in game time
};

struct PlayerResult {
    int exitCode = 1;
    std::string message; // why it ended, for the summary
    int frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;     // the whole run, the service's start and stop included
    double loopWallSeconds = 0; // the frame loop alone, from the start scene to the last frame
};

class Player {
public:
    static constexpr float FixedDelta = 1.f / 60.f;
    static constexpr std::string_view RefusedServerText = "--server must be https, or http on loopback";
    // Exit codes: 0 the road was played and saved; 1 it did not get there; 2 bad usage or input.
    static PlayerResult Run(const PlayerOptions& options);

    // Ends a run in progress at its next frame, its temporary folders removed (a stop signal).
    static void RequestStop();
    static bool StopRequested();
    // What a fixed-delta frame waits for before it steps: the web answers in flight (bounded), so
    // every answer lands in the frame after its request and two runs give the same trace.
    static void AwaitAnswers();
    // The service address as the game takes it: ending with '/'.
    static std::string ServiceAddress(const std::string& serverUrl);
};

} // namespace lh::app
