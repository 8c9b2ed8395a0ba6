// The lessonhub-server command line: serve (the default) and add-account.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace lh::server {

class CommandLine {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitFailed = 1;
    static constexpr int ExitUsage = 2;

    // args excludes the program name. serve runs until SIGINT or SIGTERM.
    static int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

    // $XDG_DATA_HOME/lessonhub/server.db, else ~/.local/share/lessonhub/server.db.
    static std::filesystem::path DefaultDatabasePath();

    static std::string HelpText();
};

} // namespace lh::server
