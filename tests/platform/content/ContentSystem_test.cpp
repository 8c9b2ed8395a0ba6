// The content system against catalog files and a scripted content server: locators, the id
// transform, content scenes built from their bundles, the bundle cache and the failures.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/content/ContentBundle.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/content/ContentSystem.h"
#include "platform/runtime/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestHttpServer.h"

namespace lh::test {
namespace {

using engine::AsyncOperationStatus;
using engine::ContentSystem;
using engine::GameObject;
using engine::ResourceType;

// The .invalid ending is reserved and does not resolve, so an address that slips past the id
// transform fails instead of reaching a real host.
constexpr const char* RemoteRoot = "http://remote.invalid/lessons";
// The builder from Prepare makes one root object for each name listed here.
const std::string BundleBody = R"({"objects":["Board","Counter"]})";

// Builds the catalog text around a hash, so a test can make it match the served bundle or not.
// "Counting" names both a scene and an asset, which makes lookups depend on the type, and the last
// entry has no keys and must be skipped. The default bundle address holds a placeholder that is
// filled from the properties.
std::string Catalog(const std::string& bundleHash, const std::string& bundleId = "{RemoteRoot}/bundles/math_1.bundle") {
    return R"({
  "properties": {"RemoteRoot": ")" +
           std::string(RemoteRoot) + R"("},
  "bundles": [ {"name": "math", "file": "math_1.bundle", "hash": ")" +
           bundleHash + R"(", "internalId": ")" + bundleId + R"("} ],
  "entries": [
    {"keys": ["Counting", "lesson-17"], "type": "Scene", "internalId": "Assets/Content/Math/Counting.scene", "bundle": "math"},
    {"keys": ["Letters"], "type": "Scene", "internalId": "Assets/Content/Words/Letters.scene", "bundle": "math"},
    {"keys": ["Counting"], "type": "Asset", "internalId": "Assets/Content/Math/Counting.png"},
    {"keys": [], "type": "Scene", "internalId": "Assets/Broken.scene"}
  ]
})";
}

// The catalog names remote addresses, the transform turns them into addresses of the local test
// server, and the bundle that comes back feeds the registered scene builder. The content system
// keeps static state, so it is reset on both sides of a test.
class ContentSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ContentSystem::ResetForTests();
        // Points persistent data into this test's own temporary directory.
        engine::Application::SetPersistentDataPath((dir.path() / "data").string());
        engine::SceneRegistry::Register("Hub", [](engine::Scene&) { GameObject::Create("HubRoot"); });
        // A base scene is in place before any content loads, so tests can check that HubRoot
        // survives additive loads and unloads.
        engine::SceneManager::LoadScene("Hub");
        Step();
        Prepare();
    }
    // Kept apart from SetUp because the test that resets the content system between its cases has
    // to install these two again.
    void Prepare() {
        // Every remote address goes to the scripted server.
        ContentSystem::InternalIdTransformFunc = [this](const engine::ResourceLocation& loc) {
            std::string id = loc.InternalId();
            // A prefix test: the remote root followed by /catalog.json becomes the server's
            // /content/catalog.json. Other ids, such as file paths, pass through unchanged.
            if (id.rfind(RemoteRoot, 0) == 0) id = srv.Url("/content") + id.substr(std::string(RemoteRoot).size());
            return id;
        };
        engine::ContentSceneRegistry::Register("Counting", [](engine::Scene& scene, const engine::ContentBundle& b) {
            // Leaves a trace of the build, so a failing load can be checked for not having reached
            // its builder.
            EventLog::Add("build " + scene.name());
            for (auto& name : b.json["objects"]) GameObject::Create(name.get<std::string>());
        });
    }
    void TearDown() override {
        // The transform captures this fixture, so the content system is reset while the fixture
        // and its server still exist.
        ContentSystem::ResetForTests();
        EngineTest::TearDown();
    }

    // Web transfers run in real time: frames with a short sleep between them.
    bool StepUntilDone(const std::shared_ptr<engine::AsyncOperation>& op) {
        // Five seconds of real time bound the wait. The steady clock is not moved by changes to
        // the system time.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!op->isDone() && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // False means the time ran out. A failed operation is done as well, so callers check the
        // status separately.
        return op->isDone();
    }

    std::string WriteFile(const std::string& name, const std::string& body) {
        auto path = dir.path() / name;
        // Binary mode keeps the bytes as given, so hash and size agree with the string. The
        // temporary stream closes at the end of this statement, before the path is handed out.
        std::ofstream(path, std::ios::binary) << body;
        return path.string();
    }

    // The body and the hash are passed separately so that they can disagree.
    void ServeCatalog(const std::string& bundleBody, const std::string& hash) {
        srv.On("GET", "/content/catalog.json", Reply(200, Catalog(hash)));
        srv.On("GET", "/content/bundles/math_1.bundle", Reply(200, bundleBody));
    }

    std::shared_ptr<engine::ResourceLocator> LoadCatalog(const std::string& pathOrUrl) {
        auto op = ContentSystem::LoadContentCatalogAsync(pathOrUrl);
        // EXPECT is used because ASSERT needs a function that returns void. A failed load is
        // recorded and the test carries on with whatever Result gives.
        EXPECT_TRUE(StepUntilDone(op));
        EXPECT_EQ(op->status(), AsyncOperationStatus::Succeeded) << op->error();
        return op->Result();
    }

    size_t BundleRequests() const {
        size_t n = 0;
        // The comparison adds 1 for a matching path and 0 otherwise.
        for (auto& r : srv.Requests()) n += r.path == "/content/bundles/math_1.bundle";
        return n;
    }

    TempDir dir;
    TestHttpServer srv;
};

TEST_F(ContentSystemTest, CatalogFromAFileListsKeysInOrderAndResolvesItsPlaceholders) {
    auto path = WriteFile("catalog.json", Catalog(engine::ContentHash::Of(BundleBody)));
    auto op = ContentSystem::LoadContentCatalogAsync(path);
    EXPECT_FALSE(op->isDone()); // never completes inside the call
    ASSERT_TRUE(StepUntilDone(op));
    ASSERT_EQ(op->status(), AsyncOperationStatus::Succeeded);
    auto locator = op->Result();
    ASSERT_TRUE(locator);
    EXPECT_EQ(ContentSystem::ResourceLocators().size(), 1u);
    // Keys come in the order the entries first use them, with the bundle's name last. "Counting"
    // is listed once although two entries carry it.
    EXPECT_EQ(locator->Keys(), (std::vector<std::string>{"Counting", "lesson-17", "Letters", "math"}));
    // The entry without keys costs a log line but does not fail the catalog.
    EXPECT_TRUE(log.Contains("skipped an entry"));

    engine::ResourceLocator::Locations locs;
    ASSERT_TRUE(locator->Locate("lesson-17", ResourceType::Scene, locs));
    ASSERT_EQ(locs.size(), 1u);
    EXPECT_EQ(locs[0]->ToString(), "Assets/Content/Math/Counting.scene");
    ASSERT_EQ(locs[0]->Dependencies().size(), 1u);
    // The placeholder is filled in, but the address still points at the remote root: locating does
    // not apply the id transform.
    EXPECT_EQ(locs[0]->Dependencies()[0]->InternalId(), std::string(RemoteRoot) + "/bundles/math_1.bundle");
    // The same key gives the image when an asset is asked for. The result replaces what the
    // earlier lookup left in locs.
    ASSERT_TRUE(locator->Locate("Counting", ResourceType::Asset, locs));
    EXPECT_EQ(locs[0]->InternalId(), "Assets/Content/Math/Counting.png");
    // A bundle's name is a key for the bundle type, not for scenes.
    EXPECT_FALSE(locator->Locate("math", ResourceType::Scene, locs));
    EXPECT_TRUE(locator->Locate("math", ResourceType::Bundle, locs));
    EXPECT_FALSE(locator->Locate("Unknown", ResourceType::Scene, locs));

    ContentSystem::ClearResourceLocators();
    EXPECT_TRUE(ContentSystem::ResourceLocators().empty());
    EXPECT_TRUE(locator->Locate("Counting", ResourceType::Scene, locs)); // the caller's copy still walks
}

TEST_F(ContentSystemTest, RuntimePropertiesWinAndStayCachedUntilCleared) {
    auto path = WriteFile("catalog.json", Catalog("0000000000000000"));
    // Loads the catalog file again on each call and reads back the bundle's resolved address, so a
    // change of property can show up.
    auto bundleIdOf = [&] {
        engine::ResourceLocator::Locations locs;
        LoadCatalog(path)->Locate("math", ResourceType::Bundle, locs);
        return locs.empty() ? std::string() : locs[0]->InternalId();
    };
    // The runtime value wins over the RemoteRoot that the catalog itself defines.
    ContentSystem::SetRuntimeProperty("RemoteRoot", "https://a.example");
    EXPECT_EQ(bundleIdOf(), "https://a.example/bundles/math_1.bundle");
    ContentSystem::SetRuntimeProperty("RemoteRoot", "https://b.example");
    // The first resolved value is cached, so the new setting has no effect until the cache is
    // cleared.
    EXPECT_EQ(bundleIdOf(), "https://a.example/bundles/math_1.bundle");
    ContentSystem::ClearCachedPropertyValues();
    EXPECT_EQ(bundleIdOf(), "https://b.example/bundles/math_1.bundle");
}

TEST_F(ContentSystemTest, CatalogFromTheServerGoesThroughTheIdTransform) {
    ServeCatalog(BundleBody, engine::ContentHash::Of(BundleBody));
    std::vector<std::string> seen;
    // Copied before the member is replaced. The new function calls this copy; calling the member
    // from inside itself would recurse without end.
    auto inner = ContentSystem::InternalIdTransformFunc;
    ContentSystem::InternalIdTransformFunc = [&](const engine::ResourceLocation& loc) {
        seen.push_back(std::string(engine::ResourceTypeName(loc.ResourceType())) + " " + loc.InternalId());
        return inner(loc);
    };
    auto locator = LoadCatalog(std::string(RemoteRoot) + "/catalog.json");
    ASSERT_TRUE(locator);
    EXPECT_EQ(locator->Keys().front(), "Counting");
    // Exactly one call, made with the address as the caller wrote it. Bundle addresses are not
    // transformed while the catalog loads.
    EXPECT_EQ(seen, (std::vector<std::string>{"Catalog " + std::string(RemoteRoot) + "/catalog.json"}));
}

TEST_F(ContentSystemTest, BadCatalogsFailWithALogLineAndStillComplete) {
    // The download itself succeeds with status 200, so this case fails later, when the text is
    // parsed.
    srv.On("GET", "/content/catalog.json", Reply(200, "<html>not json</html>"));
    struct Case {
        std::string address;
        std::string logged;
    };
    // One failure at each stage: reading a file, parsing the text and downloading. No reply is
    // scripted for nothing.json.
    const std::vector<Case> cases = {
        {(dir.path() / "missing.json").string(), "could not be read from"},
        {std::string(RemoteRoot) + "/catalog.json", "not a JSON object"},
        {std::string(RemoteRoot) + "/nothing.json", "could not be downloaded"},
    };
    for (const Case& c : cases) {
        bool completed = false;
        auto op = ContentSystem::LoadContentCatalogAsync(c.address);
        // The callback must run for failures too, or code waiting on it would hang.
        op->OnCompleted([&](engine::AsyncOperation&) { completed = true; });
        ASSERT_TRUE(StepUntilDone(op)) << c.address;
        EXPECT_TRUE(completed);
        EXPECT_EQ(op->status(), AsyncOperationStatus::Failed) << c.address;
        EXPECT_FALSE(op->Result());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << c.address;
    }
    // None of the failed catalogs leaves a locator behind.
    EXPECT_TRUE(ContentSystem::ResourceLocators().empty());
}

TEST_F(ContentSystemTest, AdditiveLoadByKeyBuildsTheSceneFromItsBundleAndUnloadDestroysIt) {
    ServeCatalog(BundleBody, engine::ContentHash::Of(BundleBody));
    LoadCatalog(std::string(RemoteRoot) + "/catalog.json");

    // The second key of the Counting entry. The scene and its builder still go by the name
    // Counting.
    auto load = ContentSystem::LoadSceneAsync("lesson-17");
    EXPECT_EQ(load->priority, ContentSystem::DefaultScenePriority);
    ASSERT_TRUE(StepUntilDone(load));
    ASSERT_EQ(load->status(), AsyncOperationStatus::Succeeded) << load->error();
    engine::Scene scene = load->Result().scene();
    EXPECT_TRUE(scene.isLoaded());
    EXPECT_EQ(scene.name(), "Counting");
    EXPECT_EQ(EventLog::Joined(), "build Counting");
    // Board and Counter. This is an ASSERT because the next check indexes the list.
    ASSERT_EQ(scene.rootCount(), 2);
    EXPECT_EQ(scene.GetRootGameObjects()[0]->name(), "Board");
    EXPECT_TRUE(GameObject::Find("HubRoot")); // additive: the hub stays
    // A Ref turns false once its object is destroyed, so it can be tested after the unload, where
    // a plain pointer could not.
    engine::Ref<GameObject> board = GameObject::Find("Board");

    // The callback object is kept across scene loads under its name.
    GameObject* callbacks = GameObject::Find(std::string(ContentSystem::CallbackObjectName));
    ASSERT_TRUE(callbacks);
    EXPECT_EQ(callbacks->scene().name(), "DontDestroyOnLoad");

    // Unloading takes the load operation, not the scene, and releases it as well: its release
    // count becomes 1 and it is no longer valid.
    auto unload = ContentSystem::UnloadSceneAsync(load);
    ASSERT_TRUE(StepUntilDone(unload));
    EXPECT_EQ(unload->status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(board);
    EXPECT_FALSE(scene.isLoaded());
    EXPECT_EQ(load->releaseCount(), 1);
    EXPECT_FALSE(load->IsValid());
    EXPECT_TRUE(GameObject::Find("HubRoot"));

    // A released handle cannot be unloaded or released again.
    auto again = ContentSystem::UnloadSceneAsync(load);
    // The refused unload still completes, so waiting for it ends at once with a failure instead of
    // a timeout.
    ASSERT_TRUE(StepUntilDone(again));
    EXPECT_EQ(again->status(), AsyncOperationStatus::Failed);
    ContentSystem::Release(load);
    EXPECT_EQ(load->releaseCount(), 1);
    // One error from the second unload and one from the extra release.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

TEST_F(ContentSystemTest, TheBundleIsDownloadedOnceAndKeptInTheCache) {
    ServeCatalog(BundleBody, engine::ContentHash::Of(BundleBody));
    LoadCatalog(std::string(RemoteRoot) + "/catalog.json");
    // The first round downloads and the next two must find the bundle in the cache. Both scenes
    // are unloaded at the end of a round, so later loads cannot lean on one that is still open.
    for (int round = 0; round < 3; ++round) {
        // Two scenes of the same bundle at once share one download.
        auto a = ContentSystem::LoadSceneAsync("Counting");
        engine::ContentSceneRegistry::Register(
            "Letters", [](engine::Scene&, const engine::ContentBundle& b) { EventLog::Add("letters " + b.text()); });
        // Started before any frame has run for the first load, so both want the bundle while
        // nothing has been downloaded yet.
        auto b = ContentSystem::LoadSceneAsync("Letters");
        ASSERT_TRUE(StepUntilDone(a));
        ASSERT_TRUE(StepUntilDone(b));
        ASSERT_EQ(a->status(), AsyncOperationStatus::Succeeded) << a->error();
        ASSERT_EQ(b->status(), AsyncOperationStatus::Succeeded) << b->error();
        auto ua = ContentSystem::UnloadSceneAsync(a);
        auto ub = ContentSystem::UnloadSceneAsync(b);
        ASSERT_TRUE(StepUntilDone(ua));
        ASSERT_TRUE(StepUntilDone(ub));
    }
    // Six scene loads, one request. The server's count and the content system's own count have to
    // agree.
    EXPECT_EQ(BundleRequests(), 1u);
    EXPECT_EQ(ContentSystem::DownloadCount(), 1);
    auto cached = std::filesystem::path(ContentSystem::CacheFolder()) / "math_1.bundle";
    ASSERT_TRUE(std::filesystem::exists(cached));
    // The cached file has the size of the served body.
    EXPECT_EQ(std::filesystem::file_size(cached), BundleBody.size());
    EXPECT_NE(EventLog::Joined().find("letters " + BundleBody), std::string::npos);
}

TEST_F(ContentSystemTest, ADamagedCacheFileIsDownloadedAgain) {
    ServeCatalog(BundleBody, engine::ContentHash::Of(BundleBody));
    LoadCatalog(std::string(RemoteRoot) + "/catalog.json");
    // Planted under the bundle's file name before the first load. An output stream does not create
    // directories, so the cache folder has to exist by now.
    std::ofstream(std::filesystem::path(ContentSystem::CacheFolder()) / "math_1.bundle") << "stale bytes";
    auto load = ContentSystem::LoadSceneAsync("Counting");
    ASSERT_TRUE(StepUntilDone(load));
    // A cached file with the wrong hash is a warning and a fresh download, not a failed load.
    EXPECT_EQ(load->status(), AsyncOperationStatus::Succeeded) << load->error();
    EXPECT_EQ(BundleRequests(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "damaged"));
}

TEST_F(ContentSystemTest, ALocalBundleIsReadInPlace) {
    std::string bundlePath = WriteFile("math_1.bundle", BundleBody);
    // The file address has no remote root in front, so the transform leaves it as it is.
    auto catalog = WriteFile("catalog.json", Catalog(engine::ContentHash::Of(BundleBody), "file://" + bundlePath));
    LoadCatalog(catalog);
    auto load = ContentSystem::LoadSceneAsync("Counting");
    ASSERT_TRUE(StepUntilDone(load));
    EXPECT_EQ(load->status(), AsyncOperationStatus::Succeeded) << load->error();
    EXPECT_TRUE(GameObject::Find("Counter"));
    // Neither the catalog nor the bundle touched the server.
    EXPECT_EQ(srv.RequestCount(), 0u);
}

TEST_F(ContentSystemTest, FailedScenesLeaveNothingBehindAndSayWhy) {
    struct Case {
        std::string name;
        std::string key;
        std::string servedBody;
        std::string logged;
    };
    // The first two cases fail on the key and on the missing builder, the last two on the bundle.
    // The log is not cleared between cases, so the expected texts must differ from one another.
    const std::vector<Case> cases = {
        {"unknown key", "Nope", BundleBody, "No content scene has the key 'Nope'"},
        {"no builder", "Letters", BundleBody, "No content scene builder is registered for 'Letters'"},
        {"hash mismatch", "Counting", R"({"objects":["Board","Counter","Extra"]})", "does not match its hash"},
        {"download fails", "Counting", "", "could not be downloaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the case afresh without the locators of the one before. Prepare must follow, and
        // it registers no builder for Letters.
        ContentSystem::ResetForTests();
        Prepare();
        srv.On("GET", "/content/catalog.json", Reply(200, Catalog(engine::ContentHash::Of(BundleBody))));
        // An empty servedBody selects a 404 reply instead of a successful empty one.
        srv.On("GET", "/content/bundles/math_1.bundle",
               c.servedBody.empty() ? Reply::Status(404, "missing") : Reply(200, c.servedBody));
        LoadCatalog(std::string(RemoteRoot) + "/catalog.json");
        // Cleared so that the empty log expected below speaks for this case alone.
        EventLog::Clear();
        int scenesBefore = engine::SceneManager::sceneCount();
        bool completed = false;
        auto load = ContentSystem::LoadSceneAsync(c.key);
        load->OnCompleted([&](engine::AsyncOperation&) { completed = true; });
        ASSERT_TRUE(StepUntilDone(load));
        // A few more frames give late work a chance to show itself, such as a scene added after
        // the failure was reported.
        Step(3);
        EXPECT_TRUE(completed);
        EXPECT_EQ(load->status(), AsyncOperationStatus::Failed);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << log.Entries().size();
        EXPECT_EQ(engine::SceneManager::sceneCount(), scenesBefore);
        EXPECT_EQ(EventLog::Joined(), "");
        EXPECT_FALSE(GameObject::Find("Board"));
        // A body that fails its hash must not be stored, or later loads would find it in the
        // cache.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ContentSystem::CacheFolder()) / "math_1.bundle"));
    }
}

TEST_F(ContentSystemTest, ABuilderThatThrowsLeavesNoHalfBuiltScene) {
    ServeCatalog(BundleBody, engine::ContentHash::Of(BundleBody));
    LoadCatalog(std::string(RemoteRoot) + "/catalog.json");
    // Registering the same name again replaces the builder from Prepare.
    engine::ContentSceneRegistry::Register("Counting", [](engine::Scene&, const engine::ContentBundle&) {
        // Made before the throw, so there is something half built to clean up.
        GameObject::Create("Board");
        throw std::runtime_error("broken content");
    });
    int scenesBefore = engine::SceneManager::sceneCount();
    auto load = ContentSystem::LoadSceneAsync("Counting");
    ASSERT_TRUE(StepUntilDone(load));
    // The exception does not leave the frame loop. It becomes a failed status, and the log keeps
    // it under its own type, not as an ordinary error.
    EXPECT_EQ(load->status(), AsyncOperationStatus::Failed);
    EXPECT_FALSE(GameObject::Find("Board"));
    EXPECT_EQ(engine::SceneManager::sceneCount(), scenesBefore);
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "broken content"));
}

TEST_F(ContentSystemTest, ASceneLoadedWithoutActivationWaitsForIt) {
    ServeCatalog(BundleBody, engine::ContentHash::Of(BundleBody));
    LoadCatalog(std::string(RemoteRoot) + "/catalog.json");
    // The last argument turns activation off. The load still completes as succeeded, so success
    // alone does not mean that the objects exist.
    auto load = ContentSystem::LoadSceneAsync("Counting", engine::LoadSceneMode::Additive, false);
    ASSERT_TRUE(StepUntilDone(load));
    EXPECT_EQ(load->status(), AsyncOperationStatus::Succeeded);
    // Idle frames must not activate the scene by themselves.
    Step(5);
    EXPECT_FALSE(GameObject::Find("Board"));
    auto activation = load->Result().ActivateAsync();
    // StepUntilDone dereferences the operation, so a null one has to stop the test here.
    ASSERT_TRUE(activation);
    ASSERT_TRUE(StepUntilDone(activation));
    EXPECT_TRUE(GameObject::Find("Board"));
    EXPECT_TRUE(load->Result().scene().isLoaded());
}

TEST(ContentHashTest, IsFnv1a64InLowerCaseHex) {
    EXPECT_EQ(engine::ContentHash::Of(std::string_view("")), "cbf29ce484222325");
    EXPECT_EQ(engine::ContentHash::Of(std::string_view("a")), "af63dc4c8601ec8c");
    // Letter case in the expected hash is ignored.
    EXPECT_TRUE(engine::ContentHash::Matches("AF63DC4C8601EC8C", std::vector<uint8_t>{'a'}));
    // One digit short: a matching beginning is not enough.
    EXPECT_FALSE(engine::ContentHash::Matches("af63dc4c8601ec8", std::vector<uint8_t>{'a'}));
}

} // namespace
} // namespace lh::test
