// lessonhub: the headless player. Plays the learner's script through the real game logic against
// the local web service (in-process by default) and prints a trace of the milestones.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "app/Player.h"
#include "app/Trace.h"
#include "platform/runtime/Application.h"

namespace {

void PrintHelp() {
    std::puts(
        "usage: lessonhub [options]\n"
        "  --script FILE     the learner's script (default: main-road.script in the data folder)\n"
        "  --data DIR        the sample content (default: lessonhub_Data beside the program)\n"
        "  --server URL      use this web service instead of the local one started in-process;\n"
        "                    the password comes from LESSONHUB_PASSWORD or one line of standard input\n"
        "  --login LOGIN     the login for --server\n"
        "  --realtime        step on the wall clock instead of a fixed delta as fast as possible\n"
        "  --max-seconds S   give up after S seconds of game time (default 1800)\n"
        "  --quiet           print the summary only\n"
        "Exit status: 0 when the script ran to its end and the service's stored record shows the\n"
        "advanced lesson position and the points; 1 when the run did not get there; 2 bad usage.");
}

int Usage(const std::string& why) {
    std::fprintf(stderr, "lessonhub: %s (see --help)\n", why.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    lh::app::PlayerOptions options;
    options.dataPath = std::filesystem::path(engine::Application::executablePath()).parent_path() / "lessonhub_Data";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 0;
        } else if (a == "--realtime") {
            options.realtime = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--script") {
            const char* v = value("file");
            if (!v) return Usage("--script needs a file");
            options.scriptPath = v;
        } else if (a == "--data") {
            const char* v = value("dir");
            if (!v) return Usage("--data needs a folder");
            options.dataPath = v;
        } else if (a == "--server") {
            const char* v = value("url");
            if (!v) return Usage("--server needs an address");
            options.serverUrl = v;
        } else if (a == "--login") {
            const char* v = value("login");
            if (!v) return Usage("--login needs a login");
            options.login = v;
        } else if (a == "--max-seconds") {
            const char* v = value("seconds");
            if (!v || std::atof(v) <= 0) return Usage("--max-seconds needs a positive number");
            options.maxGameSeconds = static_cast<float>(std::atof(v));
        } else {
            return Usage("unknown option '" + std::string(a) + "'");
        }
    }
    if (!options.serverUrl.empty()) {
        if (options.login.empty()) return Usage("--server needs --login");
        if (const char* env = std::getenv("LESSONHUB_PASSWORD"); env && *env) {
            options.password = env;
        } else if (!std::getline(std::cin, options.password) || options.password.empty()) {
            return Usage("no password: set LESSONHUB_PASSWORD or give it on standard input");
        }
    }

    lh::app::PlayerResult r = lh::app::Player::Run(options);
    std::printf("---\n%s\nframes %d, game time %.1f s, wall time %.2f s, %zu milestones\nresult: %s\n",
                r.exitCode == 0 ? "PASS" : "FAIL", r.frames, r.gameSeconds, r.loopWallSeconds,
                lh::app::Trace::Lines().size(), r.message.c_str());
    return r.exitCode;
}
