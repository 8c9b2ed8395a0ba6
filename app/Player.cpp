#include "app/Player.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <tuple>

#include "app/LearnerScript.h"
#include "app/LocalService.h"
#include "app/SampleContent.h"
#include "app/ScriptDriver.h"
#include "app/TemporaryFolders.h"
#include "app/Trace.h"
#include "app/TraceObserver.h"
#include "core/AppSettings.h"
#include "core/CourseTable.h"
#include "core/JsonBody.h"
#include "core/PlayerSettings.h"
#include "core/ServiceRecords.h"
#include "core/StartupHooks.h"
#include "lessons/UserData.h"
#include "platform/json/JsonUtility.h"
#include "platform/log/Debug.h"
#include "platform/net/WebRequest.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneRegistry.h"

namespace lh::app {

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> stopRequested{false}; // outlives resets: a stop signal ends the process, not one road

using Place = std::tuple<int, int, int>; // (section, lesson, step), compared together

std::string Describe(const Place& p) {
    return "section " + std::to_string(std::get<0>(p)) + " lesson " + std::to_string(std::get<1>(p)) + " step " +
           std::to_string(std::get<2>(p));
}

// Where a course stands in a record; a course the record does not hold stands at its start.
Place PlaceOf(const std::optional<UserData>& record, const std::string& courseKey) {
    if (record)
        for (const auto& course : record->Courses)
            if (course.CourseKey == courseKey)
                return {course.Position.Section, course.Position.Lesson, course.Position.Step};
    return {std::max(0, CourseTable::IndexOf(courseKey)), 0, 0};
}

// The run counts as played when the stored record (after) stands further than the one the run's
// sign-in answer carried (before) in some course, no course went back and no points were lost.
bool Advanced(const std::optional<UserData>& before, const std::optional<std::string>& stored, std::string& detail) {
    if (!stored) {
        detail = "the service holds no user record";
        return false;
    }
    auto record = engine::JsonUtility::FromJson<UserData>(*stored);
    if (!record.ok()) {
        detail = "the stored record cannot be read: " + record.error();
        return false;
    }
    const UserData& after = record.value();
    std::string moved, back;
    for (const auto& course : after.Courses) {
        Place from = PlaceOf(before, course.CourseKey);
        Place to = PlaceOf(after, course.CourseKey);
        std::string line = course.CourseKey + " from " + Describe(from) + " to " + Describe(to);
        if (to > from) moved += (moved.empty() ? "" : "; ") + line;
        if (to < from) back += (back.empty() ? "" : "; ") + line;
    }
    const int pointsBefore = before ? before->Profile.Points : 0;
    const int gained = after.Profile.Points - pointsBefore;
    const std::string points = "points " + std::string(gained >= 0 ? "+" : "") + std::to_string(gained) + ", total " +
                               std::to_string(after.Profile.Points);
    if (!back.empty()) {
        detail = "a course went back: " + back;
        return false;
    }
    if (gained < 0) {
        detail = "points were lost: " + points;
        return false;
    }
    if (moved.empty()) {
        detail = "nothing advanced (" + points + ")";
        return false;
    }
    detail = moved + ", " + points;
    return true;
}

// A real service's stored record, read back the way the game reads it (the account data).
std::optional<std::string> FetchStoredRecord() {
    if (!AppSettings::AccountKey()) return std::nullopt;
    auto answer = std::make_shared<std::optional<std::vector<uint8_t>>>();
    AppSettings::FetchAccountData(
        WebApiClient::BytesCallback([answer](const std::vector<uint8_t>& bytes) { *answer = bytes; }));
    for (int i = 0; i < 600 && !*answer; ++i) {
        Player::AwaitAnswers();
        engine::Runtime::Step(Player::FixedDelta);
    }
    if (!*answer) return std::nullopt;
    auto response = JsonBody::FromJsonBytes<AccountResponse>(**answer);
    if (!response.ok() || !response.value().Account || !response.value().Account->User) return std::nullopt;
    return engine::JsonUtility::ToJson(*response.value().Account->User);
}

// The learner script, read and checked; false with the reason in `message`.
bool LoadScript(const PlayerOptions& options, ScriptParseResult& script, std::string& message) {
    std::filesystem::path scriptPath =
        options.scriptPath.empty() ? options.dataPath / "main-road.script" : options.scriptPath;
    auto scriptText = engine::File::ReadAllText(scriptPath.string());
    if (!scriptText) {
        message = "cannot read the script " + scriptPath.string();
        return false;
    }
    script = LearnerScript::Parse(*scriptText);
    if (script.ok())
        script.error = LearnerScript::Check(script.commands, {"login", "password"}, &TraceObserver::IsMilestone,
                                            ScriptDriver::CommandTimeout);
    if (!script.ok()) {
        message = "the script is broken: " + script.error;
        return false;
    }
    return true;
}

// A fresh data folder per run: nothing of an earlier run (or of the person's own use) leaks in.
std::optional<std::filesystem::path> PrepareDataFolder(const PlayerOptions& options) {
    auto temporary = engine::Directory::CreateTemporary("lessonhub-player");
    if (!temporary) return std::nullopt;
    std::filesystem::path dataFolder = *temporary;
    TemporaryFolders::Add(dataFolder);
    // The folder goes at the end of the run: its files need not survive a power cut.
    engine::AtomicFile::SetSyncs(false);
    engine::Application::SetPersistentDataPath(dataFolder.string());
    engine::Application::SetDataPath(options.dataPath.string());
    return dataFolder;
}

// Points the game at its service (the local one, started here, or the one given) and returns the
// values of the script's placeholders. Throws when the local service cannot start.
std::map<std::string, std::string> ConnectService(const PlayerOptions& options, std::unique_ptr<LocalService>& local) {
    if (options.serverUrl.empty()) {
        local = std::make_unique<LocalService>(options.dataPath / "server");
        setenv("LESSONHUB_WEB_BASE_URL", local->baseUrl().c_str(), 1);
        setenv("LESSONHUB_CONTENT_URL", (local->baseUrl() + "content/").c_str(), 1);
        return {{"login", local->login()}, {"password", local->password()}};
    }
    std::string base = Player::ServiceAddress(options.serverUrl);
    setenv("LESSONHUB_WEB_BASE_URL", base.c_str(), 1);
    setenv("LESSONHUB_CONTENT_URL", (base + "content/").c_str(), 1);
    return {{"login", options.login}, {"password", options.password}};
}

// Boots the start scene with the trace observer and the script's driver made by start-up hooks,
// which hold the caller's objects by reference; returns the driver (null when it did not start).
ScriptDriver* BootGame(const ScriptParseResult& script, const std::map<std::string, std::string>& values,
                       const std::unique_ptr<LocalService>& local, engine::Ref<TraceObserver>& observer,
                       const std::shared_ptr<std::vector<std::string>>& errors, const std::string& startScene) {
    RegisterSampleContent();
    if (!startScene.empty() && !engine::SceneRegistry::Find(startScene)) {
        engine::Debug::LogError("there is no scene named " + startScene);
        return nullptr;
    }
    InstallStartupHooks();
    engine::Runtime::AddStartupHook([&local, &observer, errors] {
        auto* go = engine::GameObject::Create(TraceObserver::ObjectName);
        auto* trace = go->AddComponent<TraceObserver>();
        if (local) trace->SavedRecord = [svc = local.get()] { return svc->TakeSavedRecord(); };
        trace->LoggedErrors = [errors]() -> const std::vector<std::string>& { return *errors; };
        observer = trace;
    });
    engine::Runtime::AddStartupHook([&script, &values] {
        auto* go = engine::GameObject::Create("LearnerScript");
        engine::Object::DontDestroyOnLoad(go);
        go->AddComponent<ScriptDriver>()->Load(script.commands, values);
    });
    engine::Runtime::Boot(startScene.empty() ? std::string(StartScene) : startScene);
    return engine::FindObjectOfType<ScriptDriver>(true);
}

// The frame loop, until the script ends, the game quits, a stop or the game-time limit, and then a
// few frames for the last saves; counts the frames and times the loop into `result`.
void PlayFrames(const PlayerOptions& options, const ScriptDriver* driver, PlayerResult& result) {
    auto loopStart = Clock::now();
    auto last = loopStart;
    while (!engine::Application::QuitRequested() && !stopRequested) {
        if (!driver || driver->finished()) break;
        if (engine::Time::time() > options.maxGameSeconds) break;
        float dt = Player::FixedDelta;
        if (options.realtime) {
            std::this_thread::sleep_until(last + std::chrono::duration<float>(Player::FixedDelta));
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        } else {
            Player::AwaitAnswers();
        }
        engine::Runtime::Step(dt);
        ++result.frames;
    }
    // Let the last saves land.
    for (int i = 0; i < 30 && !stopRequested; ++i) {
        if (!options.realtime) Player::AwaitAnswers();
        engine::Runtime::Step(Player::FixedDelta);
    }
    result.gameSeconds = engine::Time::time();
    result.loopWallSeconds = std::chrono::duration<double>(Clock::now() - loopStart).count();
}

// Why the run ended, in `result`'s message; the exit code becomes 0 only for a road played and saved.
void JudgeRun(const PlayerOptions& options, const ScriptDriver* driver, const engine::Ref<TraceObserver>& observer,
              LocalService* local, PlayerResult& result) {
    std::string detail;
    std::optional<UserData> before;
    if (observer && observer->SignInAnswered()) before = observer->SignInRecord();
    const bool signsIn = options.startScene.empty();
    bool advanced =
        !stopRequested && signsIn && Advanced(before, local ? local->StoredUserRecord() : FetchStoredRecord(), detail);
    const ScriptCommand* stoppedAt = driver ? driver->current() : nullptr;
    auto halfWay = [&] {
        return "the script stopped half-way, at line " + std::to_string(stoppedAt->line) + " (" + stoppedAt->source +
               "), command " + std::to_string(driver->completedCommands() + 1) + " of " +
               std::to_string(driver->commandCount()) + ": ";
    };
    if (!driver) {
        result.message = "the learner script did not start";
    } else if (driver->failed()) {
        result.message = driver->error();
    } else if (stopRequested) {
        result.message = (stoppedAt ? halfWay() : std::string()) + "the run was stopped by a signal";
    } else if (stoppedAt && engine::Application::QuitRequested()) {
        result.message = halfWay() + "the game quit";
    } else if (stoppedAt) {
        result.message =
            halfWay() + "it did not finish within " + std::to_string(int(options.maxGameSeconds)) + " s of game time";
    } else if (!signsIn) {
        result.exitCode = 0;
        result.message = "the script ran to its end in " + options.startScene;
    } else if (!advanced) {
        result.message = "the script ran to its end, but " + detail;
    } else {
        result.exitCode = 0;
        result.message = "the road was played and saved: " + detail;
    }
}

// The last error the game logged explains a failed run better than the script line alone. A failed
// sign-in already says what the service said; a raw answer is never shown.
void AddLastError(PlayerResult& result, const std::vector<std::string>& errors) {
    if (result.exitCode == 0 || Trace::Has("sign-in-failed")) return;
    for (auto it = errors.rbegin(); it != errors.rend(); ++it)
        if (!it->starts_with("{")) {
            result.message += " (last error: " + *it + ")";
            break;
        }
}

// Stops the game and the local service and removes the run's data folder.
void EndRun(int sink, std::unique_ptr<LocalService>& local, const std::filesystem::path& dataFolder) {
    engine::Debug::RemoveSink(sink);
    if (!engine::Application::QuitRequested()) engine::Application::Quit();
    engine::Runtime::Shutdown();
    engine::WebRequest::CloseIdleConnections(); // the local service then stops at once
    local.reset();
    TemporaryFolders::Remove(dataFolder);
    engine::AtomicFile::SetSyncs(true);
}

} // namespace

void Player::RequestStop() { stopRequested = true; }
bool Player::StopRequested() { return stopRequested; }

void Player::AwaitAnswers() {
    auto end = Clock::now() + std::chrono::seconds(35);
    while (engine::WebRequest::InFlightCount() > 0 && Clock::now() < end && !stopRequested) {
        engine::WebRequest::PollAll();
        if (engine::WebRequest::InFlightCount() == 0) break;
        engine::WebRequest::WaitForActivity(5); // wakes as soon as an answer's bytes arrive
    }
}

std::string Player::ServiceAddress(const std::string& serverUrl) {
    return serverUrl.empty() || serverUrl.back() == '/' ? serverUrl : serverUrl + "/";
}

PlayerResult Player::Run(const PlayerOptions& options) {
    // Each road starts from the state before the first scene, whatever ran before in this process.
    engine::Runtime::Reset();
    PlayerResult result;
    auto wallStart = Clock::now();
    Trace::Clear();
    Trace::SetQuiet(options.quiet);
    if (!options.serverUrl.empty() && !PlayerSettings::IsAcceptedAddress(ServiceAddress(options.serverUrl))) {
        result.exitCode = 2;
        result.message = std::string(RefusedServerText);
        return result;
    }
    ScriptParseResult script;
    if (!LoadScript(options, script, result.message)) {
        result.exitCode = 2;
        return result;
    }
    std::optional<std::filesystem::path> dataFolder = PrepareDataFolder(options);
    if (!dataFolder) {
        result.message = "cannot create a data folder";
        return result;
    }
    std::unique_ptr<LocalService> local;
    std::map<std::string, std::string> values;
    try {
        // A run in a scene of its own signs in nowhere: no service.
        if (options.startScene.empty()) values = ConnectService(options, local);
    } catch (const std::exception& e) {
        TemporaryFolders::Remove(*dataFolder);
        engine::AtomicFile::SetSyncs(true);
        result.message = std::string("the local service could not start: ") + e.what();
        return result;
    }
    if (local) Trace::Milestone("local-service-started"); // its port differs per run: not in the trace

    auto errors = std::make_shared<std::vector<std::string>>();
    int sink = engine::Debug::AddSink([errors](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) errors->push_back(e.message);
    });
    engine::Ref<TraceObserver> observer;
    ScriptDriver* driver = BootGame(script, values, local, observer, errors, options.startScene);
    PlayFrames(options, driver, result);
    JudgeRun(options, driver, observer, local.get(), result);
    AddLastError(result, *errors);
    EndRun(sink, local, *dataFolder);
    result.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    return result;
}

} // namespace lh::app
