// Settings and start-up: what a first run reads, one instance per process, the environment
// table, the platform folders and the two catalog files of the content download.
#include "core/AddressablesService.h"
#include "core/AppSettings.h"
#include "core/EnvironmentBadge.h"
#include "core/PlayerSettings.h"
#include "core/RecordDatabase.h"
#include "core/WebApiClient.h"
#include "lessons/ContentConfig.h"
#include "lessons/ContentConfigCache.h"
#include "platform/content/ContentHash.h"
#include "platform/object/Resources.h"
#include "platform/prefs/Files.h"
#include "tests/core/CoreTest.h"
#include "tests/support/TestHttpServer.h"

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using lh::AppSettings;
using lh::test::Reply;
using lh::test::TestHttpServer;

// Shared fixture for the settings tests. AppSettings keeps its addresses and saved values in
// statics, so a test first sets the addresses, registers the assets it needs, and only then calls
// MakeSettings, which reads them. Anything that needs frames or network answers is then driven by
// Step, StepFor or StepWhileWaiting.
class Settings : public lh::test::CoreTest {
protected:
    // Registers the table at the path where RecordDatabase looks it up, so a test that expects a
    // web root has to call this before MakeSettings. Only the "local" row carries a sprite;
    // "staging" has a null one.
    void RegisterEnvironments() {
        auto table = std::make_shared<lh::RecordDatabase>("Environments");
        table->Entries.push_back({"", "", "", 0, "staging", "https://staging.example.org/", nullptr});
        badge = std::make_shared<engine::Sprite>("LocalBadge");
        table->Entries.push_back({"", "", "", 0, "local", "http://127.0.0.1:9/", badge});
        engine::Resources::Register(std::string(lh::RecordDatabase::RecordDatabasePath), table);
    }
    // Plain concatenation: no separator is inserted, unlike the preferences path further down,
    // which adds a '/' itself.
    std::string LocalPath(std::string_view name) const { return data.str() + std::string(name); }

    // Null until RegisterEnvironments has run. It is kept here so that the badge test can compare
    // the very same sprite object with the one on the image.
    std::shared_ptr<engine::Sprite> badge;
};

TEST_F(Settings, AFirstRunHasNoSavedValuesAndLoadsTheLocalCatalogWithoutDownloading) {
    RegisterEnvironments();
    TestHttpServer srv;
    // The content address points at a live server, so a download attempt would be counted. The
    // zero at the end would prove little if the address led nowhere.
    AppSettings::ContentServerUrl = srv.Url("/content/");
    auto* settings = MakeSettings();

    // With nothing stored, the integer reads as -1, while the account key is an empty optional
    // rather than an empty string.
    EXPECT_EQ(AppSettings::SavedInt(), -1);
    EXPECT_FALSE(AppSettings::AccountKey());
    EXPECT_EQ(AppSettings::EnvironmentKey, "local");
    // The key "local" selects the second row of the table, and that row's text becomes the web
    // root.
    EXPECT_EQ(AppSettings::WebBaseUrl, "http://127.0.0.1:9/");
    EXPECT_TRUE(log.Contains("http://127.0.0.1:9/"));
    EXPECT_TRUE(AppSettings::Api); // there before anyone hooks it

    bool done = false;
    settings->LoadContentCatalog([&] { done = true; });
    // A fixed wait instead of stopping at done: a stray request gets 50 ms to reach the server
    // before the count is checked.
    StepFor(50ms);
    EXPECT_TRUE(done);
    // No account key is set in this test, whereas the download tests below set one before loading.
    EXPECT_EQ(lh::AddressablesService::CatalogLocation, LocalPath(AppSettings::CatalogFileName));
    EXPECT_EQ(srv.RequestCount(), 0u);
}

TEST_F(Settings, TheFirstInstanceStaysAndASecondDestroysItself) {
    RegisterEnvironments();
    // Both stores are filled before the first instance exists, because start-up is when it picks
    // the values up.
    engine::PlayerPrefs::SetInt(AppSettings::SavedIntPrefKey, 5);
    engine::CredentialStore::Set(AppSettings::AccountKeyPrefKey, "stored-key");
    // Held through Ref, which tests false once its object is destroyed; a raw pointer could not
    // show that the second instance is gone.
    engine::Ref<AppSettings> first(MakeSettings());
    ASSERT_EQ(AppSettings::SavedInt(), 5);
    // The values move away from the stored 5 and "stored-key", so the last checks can tell the
    // current values from those read at start-up.
    AppSettings::SetSavedInt(6);
    AppSettings::SetAccountKey("new-key");

    engine::Ref<AppSettings> second(MakeSettings("AppSettings (2)"));
    // A frame passes before the checks, so that a deferred destroy has taken effect.
    Step();

    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    EXPECT_EQ(AppSettings::Instance.get(), first.get());
    EXPECT_EQ(AppSettings::SavedInt(), 6);
    EXPECT_EQ(AppSettings::AccountKey(), std::optional<std::string>("new-key"));
}

TEST_F(Settings, TheSavedValuesLastAcrossRunsAndTheKeyOnlyInTheCredentialStore) {
    MakeSettings();
    AppSettings::SetSavedInt(42);
    AppSettings::SetAccountKey("k-123-secret");
    // Save comes before the reload, and it also puts the preferences file on disk, which is read
    // back as plain text below.
    engine::PlayerPrefs::Save();

    // Reloading both stores stands in for a second run: the values checked next have to come from
    // storage and not from memory.
    engine::PlayerPrefs::ReloadForTests();
    engine::CredentialStore::ReloadForTests();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AppSettings::SavedIntPrefKey), 42);
    EXPECT_EQ(engine::CredentialStore::Get(AppSettings::AccountKeyPrefKey), std::optional<std::string>("k-123-secret"));
    auto prefsText = engine::File::ReadAllText(data.str() + "/" + std::string(engine::PlayerPrefs::FileName));
    ASSERT_TRUE(prefsText);
    // The preferences are a readable file, so the key must not appear anywhere in its text.
    EXPECT_EQ(prefsText->find("k-123-secret"), std::string::npos);

    // Setting no key removes the stored entry altogether instead of leaving an empty one behind.
    AppSettings::SetAccountKey(std::nullopt);
    EXPECT_FALSE(engine::CredentialStore::Has(AppSettings::AccountKeyPrefKey));
}

TEST_F(Settings, AMissingTableOrRowLeavesTheWebRootEmpty) {
    MakeSettings();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, lh::RecordDatabase::RecordDatabaseMissingLog));
    EXPECT_EQ(AppSettings::WebBaseUrl, "");

    RegisterEnvironments();
    // The first lookup found no table. Clearing the cache makes the next one start afresh and see
    // the table just registered.
    lh::RecordDatabase::ClearCache();
    EXPECT_EQ(lh::RecordDatabase::GetText("nowhere"), "");
    EXPECT_EQ(lh::RecordDatabase::GetSprite("nowhere"), nullptr);
    // A known row is read as well, which shows that the empty results above come from the missing
    // row and not from a table that is still absent.
    EXPECT_EQ(lh::RecordDatabase::GetText("staging"), "https://staging.example.org/");
}

TEST_F(Settings, TheBadgeShowsTheActiveEnvironmentsImage) {
    RegisterEnvironments();
    MakeSettings();
    auto* badgeObject = engine::GameObject::Create("Badge");
    auto* image = badgeObject->AddComponent<engine::Image>();
    // The Image field is assigned after AddComponent has returned, so the sprite is only expected
    // once a frame has been stepped.
    badgeObject->AddComponent<lh::EnvironmentBadge>()->Image = image;
    Step();
    EXPECT_EQ(image->sprite, badge);
}

TEST_F(Settings, ThePlatformFolderFollowsTheRuntimePlatform) {
    using P = engine::RuntimePlatform;
    // The macOS editor maps to the default folder and not to the Mac one, so the choice cannot be
    // made by operating system alone. Windows and Linux players share the default too.
    const std::pair<P, std::string_view> cases[] = {
        {P::OSXPlayer, AppSettings::PlatformFolderMac},       {P::IPhonePlayer, AppSettings::PlatformFolderIos},
        {P::Android, AppSettings::PlatformFolderAndroid},     {P::WindowsPlayer, AppSettings::PlatformFolderDefault},
        {P::LinuxPlayer, AppSettings::PlatformFolderDefault}, {P::OSXEditor, AppSettings::PlatformFolderDefault}};
    for (auto [platform, folder] : cases) {
        engine::Application::SetPlatform(platform);
        // The platform's number is added to the message because a failure inside the loop would
        // not otherwise say which row it belongs to.
        EXPECT_EQ(AppSettings::GetPlatformFolder(), folder) << static_cast<int>(platform);
    }
}

TEST_F(Settings, TheConfiguredLocationIsLoadedWithoutDownloading) {
    auto config = std::make_shared<lh::ContentConfig>("Content");
    // This flag is what keeps the load local: the server address and the account key are both set
    // below, as they are in the tests that do download.
    config->UseConfiguredLocation = true;
    config->Location = "/srv/content";
    engine::Resources::Register(std::string(lh::ContentConfigCache::ContentConfigPath), config);
    TestHttpServer srv;
    AppSettings::ContentServerUrl = srv.Url("/content/");
    auto* settings = MakeSettings();
    AppSettings::SetAccountKey("key");

    bool done = false;
    settings->LoadContentCatalog([&] { done = true; });
    StepFor(50ms);
    EXPECT_TRUE(done);
    // The path is built from the configured folder, the platform folder and the file name:
    // "/srv/content" + "/windows" + "/catalog.json".
    EXPECT_EQ(lh::AddressablesService::CatalogLocation, "/srv/content/windows/catalog.json");
    EXPECT_EQ(srv.RequestCount(), 0u);
}

// How long the server holds back each of the two answers; the file with the longer delay arrives
// last.
struct ArrivalCase {
    const char* name;
    std::chrono::milliseconds catalogDelay, companionDelay;
};
// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

// Adds GetParam to the settings fixture, so the parameterised test keeps all the helpers above.
class CatalogArrival : public Settings, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(CatalogArrival, WritesBothFilesOnlyOnceBothHaveArrivedThenLoads) {
    const ArrivalCase& c = GetParam();
    TestHttpServer srv;
    const std::string catalog = R"({"entries":[]})";
    // Computed from the very text that is served, because the load fails when the catalog and its
    // hash disagree.
    const std::string hash = engine::ContentHash::Of(catalog);
    srv.On("GET", "/content/remote/windows/catalog.json", Reply(200, catalog).Delay(c.catalogDelay));
    srv.On("GET", "/content/remote/windows/catalog.hash", Reply(200, hash).Delay(c.companionDelay));
    AppSettings::ContentServerUrl = srv.Url("/content/");
    // An older catalog is already in place, so a write that happens too early shows up as changed
    // text.
    engine::File::WriteAllText(LocalPath(AppSettings::CatalogFileName), "{\"catalog\":1}");
    auto* settings = MakeSettings();
    AppSettings::SetAccountKey("key");

    bool done = false;
    int answers = 0;
    AppSettings::Api->ResponseReceived = [&](const std::string&) { ++answers; };
    settings->LoadContentCatalog([&] { done = true; });
    // Both requests are out at once: the slow one is received before the fast one has answered.
    ASSERT_TRUE(StepWhileWaiting([&] { return srv.RequestCount() == 2; }));
    // One answer is in and the other is still held back for up to 200 ms. In this window the old
    // catalog must be untouched, the companion absent and nothing loaded.
    ASSERT_TRUE(StepWhileWaiting([&] { return answers == 1; }));
    EXPECT_EQ(engine::File::ReadAllText(LocalPath(AppSettings::CatalogFileName)),
              std::optional<std::string>("{\"catalog\":1}"));
    EXPECT_FALSE(engine::File::Exists(LocalPath(AppSettings::CatalogCompanionFileName)));
    EXPECT_TRUE(lh::AddressablesService::CatalogLocation.empty());

    ASSERT_TRUE(StepWhileWaiting([&] { return done; }));
    EXPECT_EQ(engine::File::ReadAllText(LocalPath(AppSettings::CatalogFileName)), std::optional<std::string>(catalog));
    EXPECT_EQ(engine::File::ReadAllText(LocalPath(AppSettings::CatalogCompanionFileName)),
              std::optional<std::string>(hash));
    EXPECT_EQ(lh::AddressablesService::CatalogLocation, LocalPath(AppSettings::CatalogFileName));
    EXPECT_TRUE(lh::AddressablesService::Locator);
}

TEST_F(Settings, ADownloadedCatalogThatDoesNotMatchItsHashReplacesNothingAndFailsTheLoad) {
    TestHttpServer srv;
    srv.On("GET", "/content/remote/windows/catalog.json", Reply(200, R"({"entries":[]})"));
    // Both requests succeed with 200, so only the comparison of the catalog with this text can
    // stop the files from being replaced.
    srv.On("GET", "/content/remote/windows/catalog.hash", Reply(200, "0123456789abcdef"));
    AppSettings::ContentServerUrl = srv.Url("/content/");
    engine::File::WriteAllText(LocalPath(AppSettings::CatalogFileName), "{\"catalog\":1}");
    auto* settings = MakeSettings();
    AppSettings::SetAccountKey("key");

    bool done = false;
    settings->LoadContentCatalog([&] { done = true; });
    // The callback runs even though the load fails, so a caller cannot take it as a sign of
    // success; the null Locator below tells the difference. A failed request, by contrast, leaves
    // the callback uncalled.
    ASSERT_TRUE(StepWhileWaiting([&] { return done; }));
    EXPECT_EQ(engine::File::ReadAllText(LocalPath(AppSettings::CatalogFileName)),
              std::optional<std::string>("{\"catalog\":1}"));
    EXPECT_FALSE(engine::File::Exists(LocalPath(AppSettings::CatalogCompanionFileName)));
    EXPECT_FALSE(lh::AddressablesService::Locator);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(lh::AddressablesService::CatalogHashMismatchLog)));
}

// Runs the test once for each order of arrival. The case name becomes the end of the test's name,
// so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Orders, CatalogArrival,
                         ::testing::Values(ArrivalCase{"CatalogFirst", 0ms, 200ms},
                                           ArrivalCase{"CompanionFirst", 200ms, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, OneFailedCatalogFileWritesNothingAndLoadsNothing) {
    TestHttpServer srv;
    srv.On("GET", "/content/remote/windows/catalog.json", Reply(200, "{\"catalog\":2}"));
    srv.On("GET", "/content/remote/windows/catalog.hash", Reply(500, "broken"));
    AppSettings::ContentServerUrl = srv.Url("/content/");
    auto* settings = MakeSettings();
    AppSettings::SetAccountKey("key");

    bool done = false;
    std::string failure;
    // The failure text is the body of the failed answer, here "broken" from the 500.
    AppSettings::Api->RequestFailed = [&](const std::string& t) { failure = t; };
    settings->LoadContentCatalog([&] { done = true; });
    ASSERT_TRUE(StepWhileWaiting([&] { return !failure.empty(); }));
    // The catalog's good answer may come in after the failure, so another 100 ms passes in which a
    // wrong write or load would show.
    StepFor(100ms);

    EXPECT_EQ(failure, "broken");
    EXPECT_FALSE(done);
    EXPECT_FALSE(engine::File::Exists(LocalPath(AppSettings::CatalogFileName)));
    EXPECT_FALSE(engine::File::Exists(LocalPath(AppSettings::CatalogCompanionFileName)));
    EXPECT_TRUE(lh::AddressablesService::CatalogLocation.empty());
}

// Three things decide: https is accepted for a remote host, plain http only for loopback, and the
// address must end in '/', since paths are appended to it.
TEST(PlayerSettingsAddresses, AreHttpsOrLoopback) {
    EXPECT_TRUE(lh::PlayerSettings::IsAcceptedAddress("https://lessons.example.org/"));
    EXPECT_TRUE(lh::PlayerSettings::IsAcceptedAddress("http://127.0.0.1:8080/"));
    EXPECT_TRUE(lh::PlayerSettings::IsAcceptedAddress("http://localhost/"));
    EXPECT_FALSE(lh::PlayerSettings::IsAcceptedAddress("http://lessons.example.org/"));
    EXPECT_FALSE(lh::PlayerSettings::IsAcceptedAddress("https://lessons.example.org")); // no closing '/'
    EXPECT_FALSE(lh::PlayerSettings::IsAcceptedAddress("ftp://127.0.0.1/"));
}

TEST_F(Settings, ThePlayerSettingsComeFromTheEnvironment) {
    setenv("LESSONHUB_ENVIRONMENT", "staging", 1);
    setenv("LESSONHUB_WEB_BASE_URL", "https://staging.example.org/", 1);
    setenv("LESSONHUB_CONTENT_URL", "http://cdn.example.org/", 1); // refused: plain http off loopback
    // Apply has to run before MakeSettings, which takes the environment key and the web root from
    // what it leaves behind. No table is registered here, so the web root can only stem from the
    // variable.
    lh::PlayerSettings::Apply();
    MakeSettings();
    EXPECT_EQ(AppSettings::EnvironmentKey, "staging");
    EXPECT_EQ(AppSettings::WebBaseUrl, "https://staging.example.org/");
    EXPECT_EQ(AppSettings::ContentServerUrl, lh::PlayerSettings::RefusedAddress); // never the default
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "http://cdn.example.org/"));
}

// A refused service address is never replaced by the default one: the sign-in's request is
// refused by the web layer, a connection error, and nothing reaches any service.
TEST_F(Settings, ARefusedServiceAddressSendsNothing) {
    // One address per reason: no scheme, a wrong scheme, no closing '/', plain http off loopback.
    // The bare host goes first because it is also part of the last address, whose log line would
    // satisfy the check for it.
    for (const char* refused : {"lessons.example.org/", "ftp://127.0.0.1:8080/", "https://lessons.example.org",
                                "http://lessons.example.org/"}) {
        setenv("LESSONHUB_WEB_BASE_URL", refused, 1);
        lh::PlayerSettings::Apply();
        EXPECT_EQ(lh::RecordDatabase::GetText(lh::PlayerSettings::LocalEnvironmentKey),
                  lh::PlayerSettings::RefusedAddress)
            << refused;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, refused));
    }
    // The variable would otherwise stay set for the whole process. Apply is not called again, so
    // the last refused value is still in force when MakeSettings runs.
    unsetenv("LESSONHUB_WEB_BASE_URL");
    MakeSettings();
    EXPECT_EQ(AppSettings::WebBaseUrl, lh::PlayerSettings::RefusedAddress);

    // Starts as "none" and not as an empty string, so that the wait below also ends if the failure
    // text is empty.
    std::string failure = "none";
    bool answered = false;
    AppSettings::Api->RequestFailed = [&](const std::string& t) { failure = t; };
    // The body is the two bytes of an empty JSON object.
    AppSettings::Api->PostJson(lh::WebApiClient::BuildUrl("login"), {'{', '}'},
                               [&](const std::string&) { answered = true; });
    ASSERT_TRUE(StepWhileWaiting([&] { return failure != "none"; }));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Malformed URL")) << "refused before anything is sent";
}

} // namespace
