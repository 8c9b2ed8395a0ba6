// The running application: its folders, the platform it runs on, quitting, opening links and
// starting a process (the full restart).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's numbers; the gaps belong to platforms the engine has retired.
enum class RuntimePlatform : int32_t {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 7,
    IPhonePlayer = 8,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer = 17,
    WSAPlayerX86 = 18,
    WSAPlayerX64 = 19,
    WSAPlayerARM = 20,
    PS4 = 25,
    XboxOne = 27,
    tvOS = 31,
    Switch = 32,
    Stadia = 34,
    GameCoreXboxSeries = 36,
    GameCoreXboxOne = 37,
    PS5 = 38,
    EmbeddedLinuxArm64 = 39,
    EmbeddedLinuxArm32 = 40,
    EmbeddedLinuxX64 = 41,
    EmbeddedLinuxX86 = 42,
    LinuxServer = 43,
    WindowsServer = 44,
    OSXServer = 45,
    QNXArm32 = 46,
    QNXArm64 = 47,
    QNXX64 = 48,
    QNXX86 = 49,
    VisionOS = 50,
};

class Application {
public:
    // The per-user folder for lasting data, created on first use. Chosen by, in order:
    // SetPersistentDataPath, $LESSONHUB_DATA_DIR, $XDG_DATA_HOME/lessonhub, ~/.local/share/lessonhub.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The read-only content folder; by default "lessonhub_Data" beside the executable.
    static std::string dataPath();
    static void SetDataPath(std::string path);
    static std::string executablePath();

    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform value); // the player's build setting, or a test
    static bool isMobilePlatform();
    // A player plays; tests switch to "in the editor, not playing" to reach edit-time behaviour
    // (editor messages such as OnValidate are plain methods the test calls). Reset to playing.
    static bool isEditor();
    static bool isPlaying();
    static void SetEditorNotPlaying(bool value);

    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    // Records the request (the player's loop stops when it sees it) and runs the quit handlers,
    // once, in the order they were added.
    static void Quit(int exitCode = 0);
    static bool QuitRequested(); // stays set until the runtime reset
    static int ExitCode();
    static int AddQuitHandler(std::function<void()> handler);
    static void RemoveQuitHandler(int id); // an unknown or stale id is a no-op

    // Hands an http or https URL to the URL handler; refuses anything else with a warning.
    static bool OpenURL(std::string_view url);
    using UrlHandler = std::function<void(const std::string& url)>;
    static void SetUrlHandler(UrlHandler handler); // empty: the default (xdg-open, no shell)

    // Starts `absolutePath` with `args` (no shell, no search path); a relative path is refused.
    static bool StartProcess(const std::string& absolutePath, const std::vector<std::string>& args);
    using ProcessLauncher = std::function<bool(const std::string& path, const std::vector<std::string>& args)>;
    static void SetProcessLauncher(ProcessLauncher launcher); // empty: the default (posix_spawn)

    // Back to a fresh start: folders, platform, play mode, quit state, handlers.
    static void ResetForTests();
};

} // namespace engine
