// lessonhub: the headless player. Registers the sample content, runs the start-up hooks, loads
// the start scene and steps the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "app/SampleContent.h"
#include "core/StartupHooks.h"
#include "platform/log/Debug.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"

namespace {

struct Options {
    int frames = 3;
    bool realtime = false;
    bool quiet = false;
};

void PrintHelp() {
    std::puts(
        "usage: lessonhub [--frames N] [--realtime] [--quiet]\n"
        "  --frames N   frames to run (default 3)\n"
        "  --realtime   step on the wall clock instead of a fixed delta as fast as possible\n"
        "  --quiet      print the summary only");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            std::exit(0);
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--frames" && i + 1 < argc) {
            o.frames = std::atoi(argv[++i]);
            if (o.frames < 1) return false;
        } else {
            std::fprintf(stderr, "lessonhub: unknown option '%s' (see --help)\n", argv[i]);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;

    lh::app::RegisterSampleContent();
    lh::InstallStartupHooks();
    engine::Runtime::Boot(lh::app::StartScene);
    if (!options.quiet) std::printf("start scene: %s\n", engine::SceneManager::GetActiveScene().name().c_str());

    constexpr float fixedDelta = 1.f / 60.f;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frame < options.frames && !engine::Application::QuitRequested(); ++frame) {
        float dt = fixedDelta;
        if (options.realtime) {
            std::this_thread::sleep_until(last + std::chrono::duration<float>(fixedDelta));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine::Runtime::Step(dt);
    }
    std::printf("ran %d frames; %d objects alive\n", options.frames, engine::Runtime::liveObjectCount());
    // Quitting runs the quit handlers (preferences are written there).
    if (!engine::Application::QuitRequested()) engine::Application::Quit();
    engine::Runtime::Shutdown();
    return engine::Application::ExitCode();
}
