// lessonhub: the headless player. Plays the learner's script through the real game logic against
// the local web service (in-process by default) and prints a trace of the milestones.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include "app/Player.h"
#include "app/TemporaryFolders.h"
#include "app/Trace.h"
#include "core/PlayerSettings.h"
#include "platform/runtime/Application.h"

namespace {

void PrintHelp() {
    std::puts("usage: lessonhub [options]\n"
              "  --script FILE     the learner's script (default: main-road.script in the data folder)\n"
              "  --data DIR        the sample content (default: lessonhub_Data beside the program)\n"
              "  --scene NAME      start in this scene instead of the start screen, without signing in\n"
              "                    (the stand-alone Workshop); the run passes when its script ends\n"
              "  --server URL      use this web service instead of the local one started in-process\n"
              "                    (https, or http on loopback); the password comes from LESSONHUB_PASSWORD,\n"
              "                    else it is asked for at a terminal (not echoed) or read as one line of\n"
              "                    standard input\n"
              "  --login LOGIN     the login for --server (needed with it, refused without it)\n"
              "  --realtime        step on the wall clock instead of a fixed delta as fast as possible\n"
              "  --max-seconds S   give up after S seconds of game time (default 1800)\n"
              "  --quiet           print the summary only\n"
              "Exit status: 0 when the script ran to its end and the service's stored record stands further\n"
              "in a course than the sign-in's answer did, with no points lost (with --scene: when the script\n"
              "ran to its end); 1 when the run did not get\n"
              "there; 2 bad usage or a broken script; 128 + the signal's number when stopped by SIGINT or\n"
              "SIGTERM (the run's temporary folders are removed either way).");
}

int Usage(const std::string& why) {
    std::fprintf(stderr, "lessonhub: %s (see --help)\n", why.c_str());
    return 2;
}

termios savedTerminal;            // outlives resets: the terminal belongs to the process
std::atomic<bool> echoOff{false}; // outlives resets: the terminal belongs to the process

// A stop while the password is typed gives the terminal its echo back.
void RestoreTerminalAndExit(int signal) {
    if (echoOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    _exit(128 + signal);
}

// A password typed at a terminal is asked for and not echoed; otherwise it is one line of input.
bool ReadPassword(const std::string& login, std::string& password) {
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (terminal) {
        std::signal(SIGINT, RestoreTerminalAndExit);
        std::signal(SIGTERM, RestoreTerminalAndExit);
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        echoOff = true;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fprintf(stderr, "Password for %s: ", login.c_str());
        std::fflush(stderr);
    }
    bool got = static_cast<bool>(std::getline(std::cin, password));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        echoOff = false;
        std::fputc('\n', stderr);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    if (got && !password.empty() && password.back() == '\r') password.pop_back();
    return got && !password.empty();
}

// SIGINT and SIGTERM end the run at its next frame, which removes its temporary folders; a run
// that does not end within a few seconds has them removed here before the process goes.
std::atomic<int> stopSignal{0};   // outlives resets: signal state of the process
std::atomic<bool> runOver{false}; // outlives resets: signal state of the process

void WatchStopSignals(sigset_t signals) {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) return;
    stopSignal = signal;
    lh::app::Player::RequestStop();
    for (int i = 0; i < 300 && !runOver; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (runOver) return;
    lh::app::TemporaryFolders::RemoveAll();
    _exit(128 + signal);
}

} // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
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
        } else if (a == "--scene") {
            const char* v = value("scene");
            if (!v || !*v) return Usage("--scene needs a scene name");
            options.startScene = v;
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
    if (!options.login.empty() && options.serverUrl.empty()) return Usage("--login needs --server");
    if (!options.startScene.empty() && !options.serverUrl.empty())
        return Usage("--scene signs in nowhere: no --server");
    if (!options.serverUrl.empty()) {
        // Refused before any password is asked for, so none goes where nobody meant it to.
        if (!lh::PlayerSettings::IsAcceptedAddress(lh::app::Player::ServiceAddress(options.serverUrl)))
            return Usage(std::string(lh::app::Player::RefusedServerText));
        if (options.login.empty()) return Usage("--server needs --login");
        if (const char* env = std::getenv("LESSONHUB_PASSWORD"); env && *env) {
            options.password = env;
        } else if (!ReadPassword(options.login, options.password)) {
            return Usage("no password: set LESSONHUB_PASSWORD, type it at the prompt or give it on standard input");
        }
    }

    // Blocked before any thread starts, so every thread inherits the mask and only the watcher
    // takes the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread(WatchStopSignals, stopSignals).detach();

    lh::app::PlayerResult r = lh::app::Player::Run(options);
    runOver = true;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
    std::printf("---\n%s\nframes %d, game time %.1f s, wall time %.2f s, %zu milestones\nresult: %s\n",
                r.exitCode == 0 ? "PASS" : "FAIL", r.frames, r.gameSeconds, wall, lh::app::Trace::Lines().size(),
                r.message.c_str());
    std::fflush(stdout);
    if (int signal = stopSignal) return 128 + signal;
    return r.exitCode;
}
