#include "core/AppRestart.h"

#include "core/SceneSwitcher.h"
#include "platform/log/Debug.h"
#include "platform/prefs/Files.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"

namespace lh {

void AppRestart::RestartApplication(bool resume) {
    if (resume) {
        engine::PlayerPrefs::SetString(SceneSwitcher::ResumePrefKey, SceneSwitcher::ResumeValue);
        // The new process reads the preferences at its start, before this one's frame end writes them.
        engine::PlayerPrefs::Save();
    }
    std::string dataPath = engine::Application::dataPath();
    while (dataPath.size() > 1 && dataPath.back() == '/') dataPath.pop_back();
    const std::string executable = engine::Path::GetDirectoryName(dataPath) + std::string(PlayerExecutableName);
    if (!engine::Application::StartProcess(executable, {})) {
        // Quitting now would leave the learner with no app at all.
        engine::Debug::LogError(RelaunchFailedLog);
        return;
    }
    engine::Application::Quit();
}

} // namespace lh
