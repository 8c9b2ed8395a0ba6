// The lessonhub-server command line: add-account in-process, and the real executable end to end.
#include "server/CommandLine.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServiceFixture.h"

#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Checks the command line at two levels: through CommandLine::Run with string streams standing in
// for the terminal, and as a real child process. RunCli gathers the exit code and both outputs.
// CanSignIn then opens the same database with a service of its own and logs in over HTTP, so an
// account counts as added only if it works. The last two tests need the built executable and are
// skipped without it. Databases live in each test's own TempDir, so no account carries over from
// one test to another.
extern char** environ;

namespace lh::test {
namespace {

using server::CommandLine;

struct Outcome {
    int code;
    std::string out, err;
};

// With the default input the command meets end of input at once, as if standard input were closed.
Outcome RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out, err;
    int code = CommandLine::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

// The service lives only for this call, and the client, declared later, is destroyed before it.
// fullAccess is written only after a successful sign-in, so callers must initialise it themselves.
bool CanSignIn(const std::filesystem::path& db, const std::string& login, const std::string& password,
               bool* fullAccess = nullptr) {
    server::ServiceOptions options;
    options.dbPath = db;
    options.log = [](std::string_view) {};
    server::Service service(options);
    httplib::Client client("127.0.0.1", service.Start());
    auto res = client.Post("/api/v1/login", nlohmann::json{{"Login", login}, {"Password", password}}.dump(),
                           "application/json");
    // A failed connection leaves res empty, so it has to be tested before the status is read.
    if (!res || res->status != 200) return false;
    if (fullAccess) *fullAccess = nlohmann::json::parse(res->body).at("FullAccess").get<bool>();
    return true;
}

TEST(CommandLineTest, AddAccountReadsThePasswordFromInput) {
    TempDir dir;
    // Nothing here creates the data folder, so add-account has to make it along with the database.
    auto db = (dir.path() / "data" / "server.db").string();
    Outcome added =
        RunCli({"add-account", "carol@example.org", "--full-access", "--course", "k1", "--db", db}, "carol-Pw-3\n");
    EXPECT_EQ(added.code, CommandLine::ExitOk) << added.err;
    // Neither stream may echo the password, not even in the success message.
    EXPECT_EQ((added.out + added.err).find("carol-Pw-3"), std::string::npos);
    bool fullAccess = false;
    EXPECT_TRUE(CanSignIn(db, "carol@example.org", "carol-Pw-3", &fullAccess));
    EXPECT_TRUE(fullAccess);

    // The second call gives another password, so it is the login alone that makes it a duplicate.
    Outcome again = RunCli({"add-account", "carol@example.org", "--db", db}, "other-Pw-9\n");
    EXPECT_EQ(again.code, CommandLine::ExitFailed);
    EXPECT_NE(again.err.find("already exists"), std::string::npos);
}

TEST(CommandLineTest, AddAccountRefusesWhatTheSignInFormRefusesAndNamesTheRule) {
    TempDir dir;
    auto db = (dir.path() / "server.db").string();
    struct Case {
        const char* login;
        const char* password;
        const char* rule;
    } cases[] = {
        {"carol", "carol-Pw-3", "a login has at least 8 characters"},
        {"carol.example.org", "carol-Pw-3", "a login contains '@'"},
        {"carol@example.org.", "carol-Pw-3", "a login does not end with '.'"},
        {"carol+1@example.org", "carol-Pw-3", "a login holds no white space"},
        {"carol@example.org", "short", "a password has at least 8 characters"},
        {"carol@example.org", " carol-Pw-3", "a password neither starts nor ends with a space"},
    };
    // The password goes in exactly as written, plus a newline. If the command trimmed spaces, the
    // last row would become a valid password and be accepted. The first row, "carol", has 5
    // characters and also lacks '@', so it fixes the order too: length is reported first.
    for (const Case& c : cases) {
        Outcome refused = RunCli({"add-account", c.login, "--db", db}, std::string(c.password) + "\n");
        EXPECT_EQ(refused.code, CommandLine::ExitFailed) << c.login;
        EXPECT_NE(refused.err.find(c.rule), std::string::npos) << refused.err;
        // One of the passwords is the word "short", so the message for that rule cannot use the
        // word either.
        EXPECT_EQ(refused.err.find(c.password), std::string::npos) << "a password is never shown";
        EXPECT_FALSE(CanSignIn(db, c.login, c.password)) << c.login;
    }
}

TEST(CommandLineTest, RefusesEmptyPasswordsAndBadArguments) {
    TempDir dir;
    auto db = (dir.path() / "server.db").string();
    // Three forms of an empty line: end of input, a Unix line end and a Windows one. The login has
    // 15 characters and an '@', so the password is what gets refused.
    for (const std::string& input : {std::string(), std::string("\n"), std::string("\r\n")})
        EXPECT_EQ(RunCli({"add-account", "dan@example.org", "--db", db}, input).code, CommandLine::ExitFailed);
    EXPECT_FALSE(CanSignIn(db, "dan@example.org", ""));

    // The rows cover a missing login, a port above 65535, an option without its value, an unknown
    // option, and options given to the command they do not belong to. These mistakes have their
    // own exit code, apart from ExitFailed for a well-formed command that could not be carried
    // out.
    const std::vector<std::vector<std::string>> usage = {
        {"add-account"}, {"add-account", "--db", db},         {"--port", "70000"},        {"--port"},
        {"--bogus"},     {"add-account", "x", "--port", "1"}, {"serve", "--full-access"},
    };
    for (const auto& args : usage) EXPECT_EQ(RunCli(args).code, CommandLine::ExitUsage) << args.front();
}

TEST(CommandLineTest, HelpListsEveryCommandAndOption) {
    Outcome help = RunCli({"--help"});
    EXPECT_EQ(help.code, CommandLine::ExitOk);
    for (const char* word : {"serve", "add-account", "--host", "--port", "--db", "--content", "--seed", "--full-access",
                             "--course", "server.db"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

// XDG_DATA_HOME is tried first and must be unset before the fallback under HOME shows. Both
// changes outlast this test; the later tests here name their database with --db and do not depend
// on them.
TEST(CommandLineTest, DefaultDatabaseLivesInTheUserDataFolder) {
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    EXPECT_EQ(CommandLine::DefaultDatabasePath(), "/srv/data/lessonhub/server.db");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(CommandLine::DefaultDatabasePath(), "/home/u/.local/share/lessonhub/server.db");
}

TEST(CommandLineTest, ExecutableServesSeededAccountsAndStopsOnSigterm) {
    auto exe = ServerExecutable();
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "lessonhub-server is not built at " << exe;
    TempDir dir;
    auto seed = dir.path() / "seed.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the server reads it.
    std::ofstream(seed) << R"([{"Login":"erin@example.org","Password":"erin-Pw-8","Courses":["k2"]}])";
    auto errFile = dir.path() / "stderr.txt";

    ServerProcess server;
    ASSERT_TRUE(StartServerProcess(
        {exe.string(), "--port", "0", "--db", (dir.path() / "s.db").string(), "--seed", seed.string()}, errFile,
        server));
    const pid_t pid = server.pid;
    const std::string line = server.firstLine;
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    int port = std::stoi(line.substr(prefix.size()));

    httplib::Client client("127.0.0.1", port);
    auto res =
        client.Post("/api/v1/login", R"({"Login":"erin@example.org","Password":"erin-Pw-8"})", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    std::string key = nlohmann::json::parse(res->body).at("AccountKey");
    EXPECT_EQ(client.Get(("/api/v1/account/" + key).c_str())->status, 200);
    client.stop();

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A process killed by the signal itself would fail WIFEXITED; only one that handles SIGTERM
    // and returns 0 passes.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // The log is read after waitpid, when the server can write nothing more to it.
    std::ifstream err(errFile);
    std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("GET /api/v1/account/*** 200"), std::string::npos) << log;
    EXPECT_EQ((log + line).find("erin-Pw-8"), std::string::npos);
    EXPECT_EQ(log.find(key), std::string::npos);
}

TEST(CommandLineTest, ExecutableAddsAnAccountFromStandardInput) {
    auto exe = ServerExecutable();
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "lessonhub-server is not built at " << exe;
    TempDir dir;
    auto db = dir.path() / "s.db";
    auto out = dir.path() / "out.txt";
    // The doubled backslash leaves \n for printf to turn into a newline. A pipeline's status is
    // that of its last command, so std::system reports the server's exit and not printf's. The
    // password has exactly 8 characters, the shortest allowed.
    std::string command = "printf 'fay-Pw-2\\n' | '" + exe.string() +
                          "' add-account fay@example.org --course k3 --db '" + db.string() + "' > '" + out.string() +
                          "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream outFile(out);
    std::string printed((std::istreambuf_iterator<char>(outFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(printed.find("fay-Pw-2"), std::string::npos);
    EXPECT_TRUE(CanSignIn(db, "fay@example.org", "fay-Pw-2"));
}

} // namespace
} // namespace lh::test
