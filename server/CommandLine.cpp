// The lessonhub-server command line: serve (the default) and add-account.
#include "server/CommandLine.h"

#include "core/SignInRules.h"
#include "server/Service.h"

#include <sodium.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace lh::server {

namespace {

// Turns the argument list into one Parsed record and acts on it, either adding an account or
// running the web service until a stop signal. Run drives it all: Parse fills the record or
// returns an error text, help is answered first, then a usage error, and only then does AddAccount
// or Serve build a Service from the parsed options. The defaults below therefore stand for
// whatever the user left out. Exceptions from either command end in Run as a message and a failed
// exit code.
struct Parsed {
    std::string command = "serve";
    std::string login;
    bool fullAccess = false;
    std::vector<std::string> courses;
    std::string info;
    std::string host = "127.0.0.1";
    int port = 0;
    std::filesystem::path db;
    std::filesystem::path content;
    std::filesystem::path seed;
    int maxConnections = HttpLimits{}.maxConnections;
    int maxConnectionsPerAddress = HttpLimits{}.maxConnectionsPerAddress;
    bool help = false;
};

// The length test comes before stoi, so the value cannot overflow an int: seven digits reach at
// most 9999999. Signs and spaces fail the digit test, and "0" is refused because a count starts at
// 1.
std::optional<int> ParseCount(const std::string& text) {
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int count = std::stoi(text);
    if (count < 1) return std::nullopt;
    return count;
}

// Five digits reach at most 99999, so stoi is in range and the 65535 test does the rest. Unlike
// ParseCount this accepts 0, which asks for a free port.
std::optional<int> ParsePort(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    int port = std::stoi(text);
    if (port > 65535) return std::nullopt;
    return port;
}

// Returns an error text, empty when the arguments are good.
std::string Parse(const std::vector<std::string>& args, Parsed& parsed) {
    size_t i = 0;
    // The command word is optional: with "--port 80" nothing is consumed here and the command
    // stays serve. Any other leading word reaches the loop and is reported as unknown.
    if (i < args.size() && (args[i] == "serve" || args[i] == "add-account")) {
        parsed.command = args[i++];
        if (parsed.command == "add-account") {
            if (i >= args.size() || args[i].starts_with("--")) return "add-account needs a LOGIN";
            parsed.login = args[i++];
        }
    }
    // Decides which options are recognised below; one that belongs to the other command falls
    // through to the unknown argument error.
    bool serving = parsed.command == "serve";
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop's own ++i then
        // steps past it. The value is taken as it stands, even if it begins with dashes. At the
        // end of the list it returns false and leaves out untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a later bad argument still yields an error text; Run
            // tests help first, so the help wins.
            parsed.help = true;
        } else if (arg == "--db") {
            if (!value(text)) return "--db needs a FILE";
            parsed.db = text;
        } else if (serving && arg == "--host") {
            if (!value(parsed.host)) return "--host needs an address";
        } else if (serving && arg == "--port") {
            std::optional<int> port;
            // The short circuit matters: ParsePort runs only once value has filled text.
            if (!value(text) || !(port = ParsePort(text))) return "--port needs a number from 0 to 65535";
            parsed.port = *port;
        } else if (serving && arg == "--content") {
            if (!value(text)) return "--content needs a DIR";
            parsed.content = text;
        } else if (serving && (arg == "--max-connections" || arg == "--max-connections-per-address")) {
            std::optional<int> count;
            if (!value(text) || !(count = ParseCount(text))) return arg + " needs a number from 1 to 9999999";
            (arg == "--max-connections" ? parsed.maxConnections : parsed.maxConnectionsPerAddress) = *count;
        } else if (serving && arg == "--seed") {
            if (!value(text)) return "--seed needs a FILE";
            parsed.seed = text;
        } else if (!serving && arg == "--full-access") {
            parsed.fullAccess = true;
        } else if (!serving && arg == "--course") {
            if (!value(text)) return "--course needs a KEY";
            // Repeated --course options add up, while for the other options that take a value the
            // last one wins.
            parsed.courses.push_back(text);
        } else if (!serving && arg == "--info") {
            if (!value(parsed.info)) return "--info needs a TEXT";
        } else {
            return "unknown argument: " + arg;
        }
    }
    // Done after the loop so that the environment is consulted only when no path was given; an
    // empty --db value counts as none.
    if (parsed.db.empty()) parsed.db = CommandLine::DefaultDatabasePath();
    return {};
}

// Echo is turned off while a password is typed at a terminal.
std::optional<std::string> ReadPassword(std::istream& in, std::ostream& err) {
    // isatty looks at the process's standard input, which says nothing about another stream, so
    // the prompt and echo handling apply only when in is std::cin itself.
    bool terminal = &in == &std::cin && isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed but not yet read, so keys pressed before the prompt
        // do not become part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        err << "Password: " << std::flush;
    } else {
        // Also reached when tcgetattr fails. Clearing the flag keeps the code below from applying
        // settings that were never read into saved.
        terminal = false;
    }
    std::string line;
    bool got = static_cast<bool>(std::getline(in, line));
    if (terminal) {
        // Restored before the result is looked at, so end of input also leaves the terminal
        // echoing.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The user's Enter was not echoed, so the line break has to be written here.
        err << '\n';
    }
    if (!got) return std::nullopt;
    // Input with CRLF line ends leaves a carriage return after getline, which would otherwise
    // become part of the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Checks the login before asking for a password, and both before a Service is built, so refused
// input never gets that far. The service is not started here; only its AddAccount is called.
int AddAccount(const Parsed& parsed, std::istream& in, std::ostream& out, std::ostream& err) {
    // The sign-in form's rules: an account that breaks them could never sign in.
    if (auto rule = SignInRules::BrokenLoginRule(parsed.login)) {
        err << "lessonhub-server: the login " << parsed.login << " cannot sign in: " << *rule
            << "; nothing was added\n";
        return CommandLine::ExitFailed;
    }
    std::optional<std::string> password = ReadPassword(in, err);
    if (!password || password->empty()) {
        err << "lessonhub-server: no password given on standard input; nothing was added\n";
        return CommandLine::ExitFailed;
    }
    if (auto rule = SignInRules::BrokenPasswordRule(*password)) {
        sodium_memzero(password->data(), password->size());
        err << "lessonhub-server: that password cannot sign in: " << *rule << "; nothing was added\n";
        return CommandLine::ExitFailed;
    }
    ServiceOptions options;
    options.dbPath = parsed.db;
    options.log = [&err](std::string_view line) { err << "lessonhub-server: " << line << '\n'; };
    Service service(options);
    bool added = service.AddAccount(parsed.login, *password, parsed.fullAccess, parsed.courses, parsed.info);
    // Wiped before the result is tested, so both return paths leave the buffer cleared.
    // sodium_memzero is used because a plain memset on a buffer that is no longer read may be
    // optimised away.
    sodium_memzero(password->data(), password->size());
    if (!added) {
        err << "lessonhub-server: the login " << parsed.login << " already exists\n";
        return CommandLine::ExitFailed;
    }
    out << "added account " << parsed.login << '\n';
    return CommandLine::ExitOk;
}

int Serve(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    // Blocked before any thread starts, so every worker inherits the mask and sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A blocked signal stays pending instead of ending the process, so a SIGINT that arrives
    // during Start is picked up by sigwait as soon as it is reached.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared before service, so it is destroyed after it: the log callback holds a reference to
    // it for as long as the service exists.
    std::mutex logMutex;
    ServiceOptions options;
    options.dbPath = parsed.db;
    options.contentDir = parsed.content;
    options.host = parsed.host;
    options.port = parsed.port;
    options.seedFile = parsed.seed;
    options.http.maxConnections = parsed.maxConnections;
    options.http.maxConnectionsPerAddress = parsed.maxConnectionsPerAddress;
    options.log = [&err, &logMutex](std::string_view line) {
        // Keeps a line whole when several threads log at once.
        std::lock_guard lock(logMutex);
        err << "lessonhub-server: " << line << std::endl;
    };
    Service service(options);
    service.Start();
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1"
    // becomes "[::1]".
    std::string host = parsed.host.find(':') != std::string::npos ? "[" + parsed.host + "]" : parsed.host;
    // Printed after Start and with the service's own port, since the requested one may be 0. The
    // flush lets a program reading through a pipe see the line at once.
    out << "listening on http://" << host << ":" << service.Port() << std::endl;

    int signal = 0;
    // Holds this thread until either signal arrives; which one it was makes no difference.
    sigwait(&stopSignals, &signal);
    service.Stop();
    return CommandLine::ExitOk;
}

} // namespace

std::filesystem::path CommandLine::DefaultDatabasePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty XDG_DATA_HOME is ignored and the HOME rule applies instead.
    if (dataHome && *dataHome == '/') return std::filesystem::path(dataHome) / "lessonhub" / "server.db";
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the path is built under the current directory.
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : std::filesystem::current_path();
    return base / ".local" / "share" / "lessonhub" / "server.db";
}

// The defaults are written out as text here, while Parsed takes its connection limits from
// HttpLimits, so a change there must be repeated in this text.
std::string CommandLine::HelpText() {
    return "lessonhub-server: the local lessonhub web service and content server\n"
           "\n"
           "Usage:\n"
           "  lessonhub-server [serve] [--host ADDR] [--port N] [--db FILE] [--content DIR] [--seed FILE]\n"
           "                   [--max-connections N] [--max-connections-per-address N]\n"
           "  lessonhub-server add-account LOGIN [--full-access] [--course KEY]... [--info TEXT] [--db FILE]\n"
           "  lessonhub-server --help\n"
           "\n"
           "serve (the default):\n"
           "  --host ADDR     address to listen on (default 127.0.0.1)\n"
           "  --port N        port to listen on; 0 picks a free one (default 0).\n"
           "                  Prints \"listening on http://HOST:PORT\" once bound; stops on SIGINT or SIGTERM.\n"
           "  --content DIR   folder served under /content/ (nothing outside it is reachable)\n"
           "  --seed FILE     JSON list of accounts added at start when their login is free:\n"
           "                  [{\"Login\":..,\"Password\":..,\"FullAccess\":..,\"Courses\":[..],\"Info\":..}]\n"
           "                  Passwords are hashed on import; delete the file afterwards.\n"
           "  --max-connections N              open connections at most (default 1000); more are closed at once\n"
           "  --max-connections-per-address N  open connections from one client address (default 64);\n"
           "                                   behind a proxy every client shares the proxy's address\n"
           "add-account LOGIN: reads the password from the first line of standard input; the login and\n"
           "  the password must pass the sign-in form's rules (the refusal names the rule).\n"
           "  --full-access   the account may open every course\n"
           "  --course KEY    a course offered at sign-in (repeatable)\n"
           "  --info TEXT     the account's display name\n"
           "Both:\n"
           "  --db FILE       the database (default $XDG_DATA_HOME/lessonhub/server.db,\n"
           "                  or ~/.local/share/lessonhub/server.db)\n"
           "There is no built-in account: make one with add-account or --seed.\n";
}

// Help goes to out with success; a usage error goes to err together with the same text, which
// keeps out free for results.
int CommandLine::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    Parsed parsed;
    std::string error = Parse(args, parsed);
    if (parsed.help) {
        out << HelpText();
        return ExitOk;
    }
    if (!error.empty()) {
        err << "lessonhub-server: " << error << "\n\n" << HelpText();
        return ExitUsage;
    }
    try {
        // Parse lets through only the two command names, so anything else here is serve.
        if (parsed.command == "add-account") return AddAccount(parsed, in, out, err);
        return Serve(parsed, out, err);
    } catch (const std::exception& e) {
        err << "lessonhub-server: " << e.what() << '\n';
        return ExitFailed;
    }
}

} // namespace lh::server
