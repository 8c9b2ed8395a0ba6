// The in-app restart: tear the signed-in state down, keep a few persistent roots and reload the
// start scene, optionally asking the next sign-in screen to sign the learner in again at once.
#pragma once

#include "core/CoroutineRunner.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <array>
#include <string>
#include <string_view>

namespace lh {

class SceneSwitcher {
public:
    static constexpr std::string_view StartSceneNameText = "Start";
    // The settings object: it must outlive the restart, the start scene needs its instance.
    static constexpr std::string_view KeptRootNameA = "AppSettings";
    // The content system's own per-frame callback object.
    static constexpr std::string_view KeptRootNameB = "ContentSystemCallbacks";
    static constexpr std::string_view RootListErrorLog =
        "The persistent roots could not be listed; nothing was destroyed.";
    static constexpr std::string_view ResumePrefKey = "lessonhub.resume";
    static constexpr std::string_view ResumeValue = "resume";

    static inline std::string StartSceneName{StartSceneNameText};
    static inline engine::ResetWithRuntime startSceneNameReset_{StartSceneName};
    static inline std::array<std::string, 3> KeptRootNames{std::string(KeptRootNameA),
                                                           std::string(CoroutineRunner::CoroutineRunnerObjectName),
                                                           std::string(KeptRootNameB)};
    static inline engine::ResetWithRuntime keptRootNamesReset_{KeptRootNames};

    static void RestartApp(bool resume);
    static void DestroyTransientRoots();

private:
    static void ClosePopupsForRestart();
};

} // namespace lh
