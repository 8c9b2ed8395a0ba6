// The lessonhub-server executable run as a child process, for what only the real process shows:
// its first printed line, its log and its exit on a signal.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace lh::test {

// The test binary sits in <build>/tests, the server in <build>/server.
inline std::filesystem::path ServerExecutable() {
    auto self = std::filesystem::read_symlink("/proc/self/exe");
    return self.parent_path().parent_path() / "server" / "lessonhub-server";
}

struct ServerProcess {
    pid_t pid = 0;
    std::string firstLine; // what it printed first, without the newline: the address it listens on
};

// Starts the executable with `args` (args[0] its path), its standard error written to `stderrPath`,
// and reads its first line; false when it could not be started.
inline bool StartServerProcess(std::vector<std::string> args, const std::filesystem::path& stderrPath,
                               ServerProcess& out) {
    int outPipe[2];
    if (pipe(outPipe) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool started = posix_spawn(&out.pid, args[0].c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    char c = 0;
    while (started && read(outPipe[0], &c, 1) == 1 && c != '\n') out.firstLine += c;
    close(outPipe[0]);
    return started;
}

} // namespace lh::test
