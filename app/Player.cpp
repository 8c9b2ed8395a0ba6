#include "app/Player.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/LearnerScript.h"
#include "app/LocalService.h"
#include "app/SampleContent.h"
#include "app/ScriptDriver.h"
#include "app/Trace.h"
#include "app/TraceObserver.h"
#include "core/AppSettings.h"
#include "core/JsonBody.h"
#include "core/ServiceRecords.h"
#include "core/StartupHooks.h"
#include "lessons/UserData.h"
#include "platform/json/JsonUtility.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

namespace lh::app {

namespace {

using Clock = std::chrono::steady_clock;

// The road counts as played when the stored record has moved past where the course began and
// holds points.
bool Advanced(const std::optional<std::string>& stored, std::string& detail) {
    if (!stored) {
        detail = "the service holds no user record";
        return false;
    }
    auto record = engine::JsonUtility::FromJson<UserData>(*stored);
    if (!record.ok()) {
        detail = "the stored record cannot be read: " + record.error();
        return false;
    }
    const UserData& data = record.value();
    bool moved = false;
    for (const auto& course : data.Courses)
        moved = moved || course.Position.Lesson > 0 || course.Position.Step > 0;
    detail = "points " + std::to_string(data.Profile.Points) + (moved ? ", lesson position advanced" : ", lesson position not advanced");
    return moved && data.Profile.Points > 0;
}

// In fixed-delta runs the frame loop waits for the answers in flight, so every answer lands in
// the frame after its request and two runs give the same trace.
void AwaitAnswers() {
    auto end = Clock::now() + std::chrono::seconds(35);
    while (engine::WebRequest::InFlightCount() > 0 && Clock::now() < end) {
        engine::WebRequest::PollAll();
        if (engine::WebRequest::InFlightCount() == 0) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// A real service's stored record, read back the way the game reads it (the account data).
std::optional<std::string> FetchStoredRecord() {
    if (!AppSettings::AccountKey()) return std::nullopt;
    auto answer = std::make_shared<std::optional<std::vector<uint8_t>>>();
    AppSettings::FetchAccountData(WebApiClient::BytesCallback([answer](const std::vector<uint8_t>& bytes) { *answer = bytes; }));
    for (int i = 0; i < 600 && !*answer; ++i) {
        AwaitAnswers();
        engine::Runtime::Step(Player::FixedDelta);
    }
    if (!*answer) return std::nullopt;
    auto response = JsonBody::FromJsonBytes<AccountResponse>(**answer);
    if (!response.ok() || !response.value().Account || !response.value().Account->User) return std::nullopt;
    return engine::JsonUtility::ToJson(*response.value().Account->User);
}

} // namespace

PlayerResult Player::Run(const PlayerOptions& options) {
    // Each road starts from the state before the first scene, whatever ran before in this process.
    engine::Runtime::Reset();
    PlayerResult result;
    auto wallStart = Clock::now();
    Trace::Clear();
    Trace::SetQuiet(options.quiet);

    std::filesystem::path scriptPath =
        options.scriptPath.empty() ? options.dataPath / "main-road.script" : options.scriptPath;
    auto scriptText = engine::File::ReadAllText(scriptPath.string());
    if (!scriptText) {
        result.exitCode = 2;
        result.message = "cannot read the script " + scriptPath.string();
        return result;
    }
    auto script = LearnerScript::Parse(*scriptText);
    if (!script.ok()) {
        result.exitCode = 2;
        result.message = "the script is broken: " + script.error;
        return result;
    }

    // A fresh data folder per run: nothing of an earlier run (or of the person's own use) leaks in.
    auto temporary = engine::Directory::CreateTemporary("lessonhub-player");
    if (!temporary) {
        result.message = "cannot create a data folder";
        return result;
    }
    std::filesystem::path dataFolder = *temporary;
    engine::Application::SetPersistentDataPath(dataFolder.string());
    engine::Application::SetDataPath(options.dataPath.string());

    std::unique_ptr<LocalService> local;
    std::map<std::string, std::string> values;
    try {
        if (options.serverUrl.empty()) {
            local = std::make_unique<LocalService>(options.dataPath / "server");
            values = {{"login", local->login()}, {"password", local->password()}};
            setenv("LESSONHUB_WEB_BASE_URL", local->baseUrl().c_str(), 1);
            setenv("LESSONHUB_CONTENT_URL", (local->baseUrl() + "content/").c_str(), 1);
        } else {
            values = {{"login", options.login}, {"password", options.password}};
            std::string base = options.serverUrl.back() == '/' ? options.serverUrl : options.serverUrl + "/";
            setenv("LESSONHUB_WEB_BASE_URL", base.c_str(), 1);
            setenv("LESSONHUB_CONTENT_URL", (base + "content/").c_str(), 1);
        }
    } catch (const std::exception& e) {
        result.message = std::string("the local service could not start: ") + e.what();
        return result;
    }
    if (local) Trace::Milestone("local service started"); // its port differs per run: not in the trace

    // The last error the game logged explains a failed run better than the script line alone.
    auto lastError = std::make_shared<std::string>();
    int sink = engine::Debug::AddSink([lastError](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) *lastError = e.message;
    });

    RegisterSampleContent();
    InstallStartupHooks();
    engine::Runtime::AddStartupHook([&local] {
        auto* go = engine::GameObject::Create(TraceObserver::ObjectName);
        auto* trace = go->AddComponent<TraceObserver>();
        if (local) trace->StoredRecord = [svc = local.get()] { return svc->StoredUserRecord(); };
    });
    engine::Runtime::AddStartupHook([&script, &values] {
        auto* go = engine::GameObject::Create("LearnerScript");
        engine::Object::DontDestroyOnLoad(go);
        go->AddComponent<ScriptDriver>()->Load(script.commands, values);
    });
    engine::Runtime::Boot(StartScene);

    auto* driver = engine::FindObjectOfType<ScriptDriver>(true);
    auto loopStart = Clock::now();
    auto last = loopStart;
    while (!engine::Application::QuitRequested()) {
        if (!driver || driver->finished()) break;
        if (engine::Time::time() > options.maxGameSeconds) break;
        float dt = FixedDelta;
        if (options.realtime) {
            std::this_thread::sleep_until(last + std::chrono::duration<float>(FixedDelta));
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        } else {
            AwaitAnswers();
        }
        engine::Runtime::Step(dt);
        ++result.frames;
    }
    // Let the last saves land.
    for (int i = 0; i < 30; ++i) {
        if (!options.realtime) AwaitAnswers();
        engine::Runtime::Step(FixedDelta);
    }

    result.gameSeconds = engine::Time::time();
    result.loopWallSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
    std::string detail;
    bool advanced = Advanced(local ? local->StoredUserRecord() : FetchStoredRecord(), detail);
    if (!driver) {
        result.message = "the learner script did not start";
    } else if (driver->failed()) {
        result.message = driver->error();
    } else if (!driver->finished()) {
        result.message = "the script did not finish within " + std::to_string(int(options.maxGameSeconds)) + " s of game time";
    } else if (!advanced) {
        result.message = "the script ran to its end, but " + detail;
    } else {
        result.exitCode = 0;
        result.message = "the main road was played and saved: " + detail;
    }
    if (result.exitCode != 0 && !lastError->empty()) result.message += " (last error: " + *lastError + ")";
    engine::Debug::RemoveSink(sink);
    if (!engine::Application::QuitRequested()) engine::Application::Quit();
    engine::Runtime::Shutdown();
    engine::WebRequest::CloseIdleConnections(); // the local service then stops at once
    local.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return result;
}

} // namespace lh::app
