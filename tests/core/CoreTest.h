// The fixture of the app-core tests: a fresh runtime with the persistent runner, a temporary data
// folder, and frame stepping on the wall clock so loopback web answers can arrive.
#pragma once

#include "core/AppSettings.h"
#include "core/CoroutineRunner.h"
#include "core/JsonBody.h"
#include "core/ServicePaths.h"
#include "core/ServiceRecords.h"
#include "core/WebApiClient.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace lh::test {

class CoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::ResetForTests();
        engine::Application::SetPersistentDataPath(data.str());
        engine::PlayerPrefs::ReloadForTests();
        engine::CredentialStore::ReloadForTests();
        CoroutineRunner::Create();
    }

    // One frame per millisecond of wall time until `done` holds (bounded).
    bool StepWhileWaiting(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Steps for a stretch of wall time (to show that nothing more happens).
    void StepFor(std::chrono::milliseconds duration) {
        StepWhileWaiting([] { return false; }, duration);
    }

    // Signs in as the app does and keeps the account key the answer brings; false when no usable
    // answer came.
    bool SignInAs(const std::string& login, const std::string& password) {
        bool answered = false;
        bool ok = false;
        LoginRequest request{login, password};
        AppSettings::Api->PostJson(WebApiClient::BuildUrl(ServicePaths::LoginPath), JsonBody::ToUtf8Json(request),
                                   [&](const std::string& text) {
                                       auto answer = engine::JsonUtility::FromJson<AccountResponse>(text);
                                       if (answer) AppSettings::SetAccountKey(answer->AccountKey);
                                       ok = answer.ok();
                                       answered = true;
                                   });
        return StepWhileWaiting([&] { return answered; }) && ok;
    }

    // A settings object as the start scene holds it.
    AppSettings* MakeSettings(const std::string& name = "AppSettings") {
        return engine::GameObject::Create(name)->AddComponent<AppSettings>();
    }

    TempDir data;
};

} // namespace lh::test
