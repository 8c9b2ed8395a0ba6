#include "core/SceneSwitcher.h"

#include "core/AppSettings.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/SceneTransitionHub.h"
#include "lessons/HubStartupHook.h"
#include "lessons/PopupPanel.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace lh {

void SceneSwitcher::RestartApp(bool resume) {
    if (engine::SceneManager::GetActiveScene().name() == StartSceneName) return;
    if (resume) engine::PlayerPrefs::SetString(ResumePrefKey, ResumeValue);
    if (GameManager::Instance) ClosePopupsForRestart();
    DestroyTransientRoots();
    SceneTransitionHub::Reset();
    GameSignals::ResetSignals();
    // The reset emptied scene travel's events, and the start-up hook runs once per process: its
    // handlers (the content registry following travel, the reward trip) are subscribed again.
    HubStartupHook::Install();
    // Otherwise the next learner to sign in in this process would play and save this one's record;
    // the account key stays, the resumed sign-in needs it.
    UserDataStore::Data = nullptr;
    UserDataStore::Token.clear();
    if (AppSettings::Instance) AppSettings::Instance->Ready = false;
    AppSettings::ResetApiClient();
    engine::SceneManager::LoadScene(StartSceneName, engine::LoadSceneMode::Single);
}

void SceneSwitcher::ClosePopupsForRestart() {
    // The showing popup closes without advancing the queue; every queued callback still runs.
    if (HubMenuController* menu = GameManager::Instance->Menu.get()) {
        menu->ClearPopups();
        return;
    }
    if (PopupPanel* current = PopupPanel::Current.get()) {
        current->Closed.Remove(PopupPanel::AdvanceQueueHandler());
        current->Close();
    }
}

void SceneSwitcher::DestroyTransientRoots() {
    AppSettings* settings = AppSettings::Instance.get();
    if (!settings) {
        engine::Debug::LogError(RootListErrorLog);
        return;
    }
    engine::Scene persistent = settings->gameObject()->scene();
    if (!persistent.IsValid()) {
        engine::Debug::LogError(RootListErrorLog);
        return;
    }
    for (engine::GameObject* root : persistent.GetRootGameObjects()) {
        bool kept = std::find(KeptRootNames.begin(), KeptRootNames.end(), root->name()) != KeptRootNames.end();
        if (!kept) engine::Object::Destroy(root);
    }
}

} // namespace lh
