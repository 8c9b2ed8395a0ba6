/*
 * Keeps the process-wide state behind the static Application calls in one AppState, reached
 * through S(). Folder paths are worked out on first request and cached there. Links and program
 * starts are checked first, then go to an installed handler or else to a default that ends in
 * Spawn, which records the child's pid for ReapChildren to collect later. Quit records the request
 * and runs the handlers but does not end the process itself.
 */
#include "platform/runtime/Application.h"

#include "platform/log/Debug.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {
namespace {

struct QuitHandler {
    int id;
    std::function<void()> fn;
};

struct AppState {
    std::string persistentDataPath;
    // True once the folder is known to exist; changing the path clears it.
    bool persistentDataReady = false;
    std::string dataPath;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // The one flag behind both isEditor and isPlaying, which are therefore always opposites.
    bool editorNotPlaying = false;
    int targetFrameRate = -1;
    bool quitRequested = false;
    int exitCode = 0;
    std::vector<QuitHandler> quitHandlers;
    int nextHandlerId = 1;
    Application::UrlHandler urlHandler;
    Application::ProcessLauncher launcher;
    // Pids of started programs not yet seen to have ended.
    std::vector<pid_t> children;
};

// Built on the first call, so code that runs during static initialization can already use it.
AppState& S() {
    static AppState s;
    return s;
}
const ResetWithRuntime stateReset{&Application::ResetForTests};

// Started programs are not waited for; collect the ones that have ended so none stays a zombie.
void ReapChildren() {
    auto& kids = S().children;
    // With WNOHANG, 0 means still running and the pid is kept. A returned pid (just collected) or
    // -1 (nothing left to wait for) drops it. Asking pid by pid leaves children started by other
    // code alone.
    std::erase_if(kids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Spawn(const std::string& file, const std::vector<std::string>& argv, bool searchPath) {
    ReapChildren();
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers borrow from argv, which must outlive the spawn call; the const_cast is there
    // because posix_spawn takes char* but does not modify the strings.
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument array must end in a null pointer, hence the extra element reserved.
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = searchPath ? ::posix_spawnp(&pid, file.c_str(), nullptr, nullptr, args.data(), environ)
                        : ::posix_spawn(&pid, file.c_str(), nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawn returns the error number instead of setting errno, so rc is what gets
        // described.
        Debug::LogError("Could not start '" + file + "': " + std::strerror(rc));
        return false;
    }
    S().children.push_back(pid);
    return true;
}

// OpenURL lets only http and https links reach this, so the argument cannot begin with a dash and
// be taken for an option.
void DefaultOpenUrl(const std::string& url) { Spawn("xdg-open", {"xdg-open", url}, true); }

bool DefaultLaunch(const std::string& path, const std::vector<std::string>& args) {
    // By convention the first argument is the program itself; the caller's arguments follow it.
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    return Spawn(path, argv, false);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string DefaultPersistentDataPath() {
    if (auto dir = Env("LESSONHUB_DATA_DIR"); !dir.empty()) return dir;
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/') return xdg + "/lessonhub";
    std::string home = Env("HOME");
    if (home.empty()) {
        // Without HOME, the user database supplies the home folder.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) return "/tmp/lessonhub-" + std::to_string(::getuid());
    return home + "/.local/share/lessonhub";
}

// Only text is lowered, so prefix must be given in lower case. The cast matters because tolower is
// undefined for negative char values.
bool HasPrefixNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon > 32) return "(none)";
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

} // namespace

std::string Application::persistentDataPath() {
    auto& s = S();
    if (s.persistentDataPath.empty()) s.persistentDataPath = DefaultPersistentDataPath();
    if (!s.persistentDataReady) {
        std::error_code ec;
        std::filesystem::create_directories(s.persistentDataPath, ec);
        // On failure the flag stays false, so the next call tries again; the path is returned
        // either way.
        if (ec) Debug::LogError("Could not create the data folder '" + s.persistentDataPath + "': " + ec.message());
        else s.persistentDataReady = true;
    }
    return s.persistentDataPath;
}

// Trailing slashes go, but a lone "/" stays: "/data//" becomes "/data". An empty path makes the
// next read choose the default again.
void Application::SetPersistentDataPath(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    S().persistentDataPath = std::move(path);
    S().persistentDataReady = false;
}

std::string Application::dataPath() {
    auto& s = S();
    if (s.dataPath.empty()) {
        auto exe = executablePath();
        // An executable at /opt/app/player gives /opt/app/lessonhub_Data; if its path cannot be
        // read, the folder is taken relative to the working directory.
        auto folder = exe.empty() ? std::string(".") : std::filesystem::path(exe).parent_path().string();
        s.dataPath = folder + "/lessonhub_Data";
    }
    return s.dataPath;
}

void Application::SetDataPath(std::string path) { S().dataPath = std::move(path); }

std::string Application::executablePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

RuntimePlatform Application::platform() { return S().platform; }
void Application::SetPlatform(RuntimePlatform value) { S().platform = value; }

bool Application::isMobilePlatform() {
    auto p = S().platform;
    return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android;
}

int Application::targetFrameRate() { return S().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { S().targetFrameRate = fps; }

void Application::Quit(int exitCode) {
    auto& s = S();
    if (s.quitRequested) return;
    // Set before the handlers run, so a handler that calls Quit returns at once and the first exit
    // code stands.
    s.quitRequested = true;
    s.exitCode = exitCode;
    // Working on the copy also means that a handler removed during this pass still runs, and one
    // added during it does not.
    auto handlers = s.quitHandlers; // a handler may remove itself
    for (auto& h : handlers) {
        try {
            h.fn();
        } catch (...) { Debug::LogException(std::current_exception()); }
    }
}

bool Application::QuitRequested() { return S().quitRequested; }
int Application::ExitCode() { return S().exitCode; }

int Application::AddQuitHandler(std::function<void()> handler) {
    int id = S().nextHandlerId++;
    S().quitHandlers.push_back({id, std::move(handler)});
    return id;
}

void Application::RemoveQuitHandler(int id) {
    std::erase_if(S().quitHandlers, [id](const QuitHandler& h) { return h.id == id; });
}

bool Application::OpenURL(std::string_view url) {
    // Only the scheme is logged: a link may carry a credential in its query.
    bool web = HasPrefixNoCase(url, "http://") || HasPrefixNoCase(url, "https://");
    if (!web) {
        Debug::LogWarning("Application.OpenURL refused a link with the scheme '" + SchemeOf(url) +
                          "'; only http and https are opened");
        return false;
    }
    // Taking unsigned char keeps bytes from 0x80 up, as in UTF-8 text, from looking negative and
    // being refused.
    bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (control) {
        Debug::LogWarning("Application.OpenURL refused a link holding control characters");
        return false;
    }
    std::string copy(url);
    if (S().urlHandler) S().urlHandler(copy);
    else DefaultOpenUrl(copy);
    // True means the link was handed over, not that anything opened it.
    return true;
}

void Application::SetUrlHandler(UrlHandler handler) { S().urlHandler = std::move(handler); }

bool Application::StartProcess(const std::string& absolutePath, const std::vector<std::string>& args) {
    // Checked ahead of the launcher, so a custom one is held to the same rule.
    if (absolutePath.empty() || absolutePath.front() != '/') {
        Debug::LogError("Application.StartProcess refused '" + absolutePath + "': the path must be absolute");
        return false;
    }
    if (S().launcher) return S().launcher(absolutePath, args);
    return DefaultLaunch(absolutePath, args);
}

void Application::SetProcessLauncher(ProcessLauncher launcher) { S().launcher = std::move(launcher); }

bool Application::isEditor() { return S().editorNotPlaying; }
bool Application::isPlaying() { return !S().editorNotPlaying; }
void Application::SetEditorNotPlaying(bool value) { S().editorNotPlaying = value; }

void Application::ResetForTests() {
    ReapChildren();
    // Children outlive the reset: losing their pids here would leave them uncollected when they
    // end.
    auto children = std::move(S().children);
    S() = AppState{};
    S().children = std::move(children);
}

} // namespace engine
