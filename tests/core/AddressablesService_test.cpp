// The content door against catalog files and a scripted content server: the address rewriting,
// the content index, one content scene at a time (open, replace, close, reload) and the failures.
#include "core/AddressablesService.h"
#include "core/ArrayUtil.h"
#include "core/GameSignals.h"
#include "lessons/ContentConfigCache.h"
#include "platform/content/ContentBundle.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/content/ContentSystem.h"
#include "platform/object/Resources.h"
#include "platform/prefs/Files.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/core/CoreTest.h"
#include "tests/support/TestHttpServer.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using lh::AddressablesService;
using lh::AppSettings;

// Drives the content service against a catalog written to disk and a test web server that hands
// out its one bundle. The fixture registers builders for the content scenes and a hub scene that
// should stay loaded beside them. A test loads the catalog, opens scenes by key and steps frames
// until the callbacks arrive. The service's state is static, so each test begins by resetting it,
// and the catalog can be written only after the server address is set, because its ids contain the
// remote root. This text is the bundle's body, and its hash is what the catalog normally promises.
const std::string BundleBody = R"({"objects":["Board","Counter"]})";

class Addressables : public lh::test::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The content system and the service each keep static state, so both are reset; otherwise
        // a catalog or open scene from an earlier test would still count.
        engine::ContentSystem::ResetForTests();
        AddressablesService::Reset();
        config = std::make_shared<lh::ContentConfig>("Content");
        // The fixture keeps its own pointer to the registered configuration, so a test can change
        // the fields later and the service sees the change.
        engine::Resources::Register(std::string(lh::ContentConfigCache::ContentConfigPath), config);
        AppSettings::ContentServerUrl = srv.Url("/content/");
        // An account key has to be held for bundles to come from the server: without one their ids
        // are rewritten to the local content folder.
        AppSettings::SetAccountKey("key-1");

        engine::SceneRegistry::Register("Hub", [](engine::Scene&) { GameObject::Create("HubRoot"); });
        engine::SceneManager::LoadScene("Hub");
        Step();
        // Counting builds its objects from the bundle's own list, so the names in the scene show
        // which bytes were opened. Letters ignores the bundle and makes one fixed object, which
        // tells the two scenes apart.
        engine::ContentSceneRegistry::Register("Counting", [](engine::Scene&, const engine::ContentBundle& b) {
            for (auto& name : b.json["objects"]) GameObject::Create(name.get<std::string>());
        });
        engine::ContentSceneRegistry::Register(
            "Letters", [](engine::Scene&, const engine::ContentBundle&) { GameObject::Create("LetterBoard"); });
        AddressablesService::InstallIdTransform();
        // The listener is kept in a member so that TearDown can hand the same one back for
        // removal.
        lh::GameSignals::Message->AddListener(record);
    }
    void TearDown() override {
        // The signal outlives the fixture: a listener left on it would write into a freed test.
        lh::GameSignals::Message->RemoveListener(record);
        engine::ContentSystem::ResetForTests();
        CoreTest::TearDown();
    }

    // One bundle carries all six scenes, so opening a second scene needs no second download. The
    // entries differ in folder, letter case and keys, each to try one rule of the content index.
    // The hash is passed in so that a test decides what the bundle is checked against.
    std::string CatalogText(const std::string& hash) {
        const std::string root = AddressablesService::GetRemoteRoot();
        return R"({"bundles":[{"name":"math","file":"math_1.bundle","hash":")" + hash + R"(","internalId":")" + root +
               R"(math_1.bundle"}],
"entries":[
 {"keys":["Counting","lesson-17"],"type":"Scene","internalId":"Assets/Content/Math/Counting.scene","bundle":"math"},
 {"keys":["Letters"],"type":"Scene","internalId":"Assets/Content/Words/Letters.scene","bundle":"math"},
 {"keys":["Shapes"],"type":"Scene","internalId":"Assets/Content/Math/Shapes.scene","bundle":"math"},
 {"keys":["Draft"],"type":"Scene","internalId":"Assets/Content/WIP/Draft.scene","bundle":"math"},
 {"keys":["Loose"],"type":"Scene","internalId":"Assets/content/lower/Loose.scene","bundle":"math"},
 {"keys":["Alias"],"type":"Scene","internalId":"Assets/Content/Math/Puzzle.scene","bundle":"math"}
]})";
    }

    // Writes the catalog (and, unless told otherwise, its matching hash file) and loads it.
    void LoadCatalog(const std::string& bundleHash, std::optional<std::string> companion = std::nullopt) {
        const std::string path = data.str() + "/catalog.json";
        const std::string text = CatalogText(bundleHash);
        engine::File::WriteAllText(path, text);
        // The hash is taken from the same text that was just written; passing a companion puts a
        // different one in its place.
        engine::File::WriteAllText(data.str() + "/catalog.hash", companion.value_or(engine::ContentHash::Of(text)));
        bool done = false;
        // The callback also comes for a catalog that was refused, so done means finished and not
        // loaded; callers check the locator or the log for that.
        AddressablesService::LoadCatalog(path, [&] { done = true; });
        ASSERT_TRUE(StepWhileWaiting([&] { return done; }));
    }
    void ServeBundle(const std::string& body = BundleBody) {
        // The catalog names the bundle directly under the remote root and the id transform adds
        // the platform folder, so the request arrives here, under windows/. Without the transform
        // the path would not match.
        srv.On("GET", "/content/remote/windows/math_1.bundle", lh::test::Reply(200, body));
    }
    bool Exists(const char* name) { return GameObject::Find(name) != nullptr; }

    lh::test::TestHttpServer srv;
    std::shared_ptr<lh::ContentConfig> config;
    std::vector<std::string> messages;
    engine::Action<std::string> record{[this](std::string m) { messages.push_back(m); }};
};

struct IdCase {
    const char* name;
    std::optional<std::string> accountKey;
    bool useConfigured;
    std::string id;       // "<root>" stands for the remote root
    std::string expected; // "<root>" likewise
};

// Searches from the start after each replacement, which ends only because the root does not itself
// contain "<root>". The 6 is the length of that marker.
std::string Expand(std::string text) {
    const std::string root = AddressablesService::GetRemoteRoot();
    for (size_t at = text.find("<root>"); at != std::string::npos; at = text.find("<root>")) text.replace(at, 6, root);
    return text;
}

// The cases also fix which rule wins. A missing key beats the configured location, and the
// configured location beats the platform folder: with it on, math_1.bundle goes straight under the
// configured address with no windows/ between.
TEST_F(Addressables, TransformInternalIdRewritesByAccountConfigurationAndIdKind) {
    const IdCase cases[] = {
        {"no key: local root, whatever the configuration", std::nullopt, true, "<root>math_1.bundle",
         "LocalContent/math_1.bundle"},
        {"an empty key counts as held", std::string(""), false, "<root>math_1.bundle", "<root>windows/math_1.bundle"},
        {"configured location", std::string("k9"), true, "<root>math_1.bundle", "https://cdn.example/c/math_1.bundle"},
        {"catalog: account marker removed", std::string("k9"), false, "<root>?account=k9/catalog.json",
         "<root>/catalog.json"},
        {"hash file likewise", std::string("k9"), false, "<root>?account=k9/catalog.hash", "<root>/catalog.hash"},
        {"ends with the marker and key", std::string("k9"), false, "<root>catalog?account=k9", "<root>catalog"},
        {"bundle gains the platform folder", std::string("k9"), false, "<root>math_1.bundle",
         "<root>windows/math_1.bundle"},
        {"platform folder already there", std::string("k9"), false, "<root>windows/math_1.bundle",
         "<root>windows/math_1.bundle"},
        {"any other id unchanged", std::string("k9"), false, "Assets/Content/Math/Counting.scene",
         "Assets/Content/Math/Counting.scene"},
    };
    // Set once for all the cases; the flag in each case decides whether it is used.
    config->Location = "https://cdn.example/c/";
    for (const IdCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings::SetAccountKey(c.accountKey);
        config->UseConfiguredLocation = c.useConfigured;
        // The catalog and scene ids are also passed with the bundle type, so the different results
        // come from the id's text and the settings.
        engine::ResourceLocation location(Expand(c.id), "k", engine::ResourceType::Bundle);
        EXPECT_EQ(AddressablesService::TransformInternalId(location), Expand(c.expected));
    }
}

TEST_F(Addressables, IsUsableKeyWantsAnUpperCaseFirstLetterAndNoSceneFile) {
    EXPECT_TRUE(AddressablesService::IsUsableKey("Math"));
    // In UTF-8 this letter takes two bytes, so the check has to read a whole character and not
    // just the first byte.
    EXPECT_TRUE(AddressablesService::IsUsableKey("Ärger")); // a non-ASCII upper-case letter
    EXPECT_FALSE(AddressablesService::IsUsableKey("math"));
    EXPECT_FALSE(AddressablesService::IsUsableKey("1Math"));
    EXPECT_FALSE(AddressablesService::IsUsableKey(""));
    EXPECT_FALSE(AddressablesService::IsUsableKey("Counting.scene"));
}

// No bundle is served, because the index is built from the catalog alone. For
// Assets/Content/Math/Counting.scene the file name is not a usable key, so the scene is listed
// under Math, the nearest folder before it.
TEST_F(Addressables, TheIndexListsScenesByTheirLastUsableFolderThroughTheKeyEqualToTheirName) {
    LoadCatalog(engine::ContentHash::Of(BundleBody));
    std::optional<lh::ContentIndex> index;
    AddressablesService::BuildContentIndex([&](const lh::ContentIndex& i) { index = i; });
    // Checked without stepping a frame: the callback runs before BuildContentIndex returns.
    ASSERT_TRUE(index);
    // "lesson-17" is a second key of Counting; Draft is in an excluded folder; Loose's folders are
    // lower-case ("Assets" is usable, so it lands there); Alias differs from its file name.
    ASSERT_EQ(index->Count(), 3u);
    EXPECT_EQ(*index->Find("Math"), (std::vector<std::string>{"Counting", "Shapes"}));
    EXPECT_EQ(*index->Find("Words"), (std::vector<std::string>{"Letters"}));
    EXPECT_EQ(*index->Find("Assets"), (std::vector<std::string>{"Loose"}));
    EXPECT_EQ(index->Entries().front().first, "Math"); // catalog order

    // Releasing the content system's catalogs keeps the service's own locator for the index.
    AddressablesService::ReleaseAll();
    EXPECT_TRUE(engine::ContentSystem::ResourceLocators().empty());
    // Emptied first, so that the count below cannot come from the earlier index.
    index.reset();
    AddressablesService::BuildContentIndex([&](const lh::ContentIndex& i) { index = i; });
    EXPECT_EQ(index->Count(), 3u);
}

TEST_F(Addressables, ACatalogThatDoesNotMatchItsHashFileIsNotLoadedButCallsBack) {
    // The helper's own wait shows that the callback came; what is left to check is that no locator
    // was kept and the reason was logged.
    LoadCatalog(engine::ContentHash::Of(BundleBody), std::string("0123456789abcdef"));
    EXPECT_FALSE(AddressablesService::Locator);
    EXPECT_TRUE(log.Contains(std::string(AddressablesService::CatalogHashMismatchLog)));
}

TEST_F(Addressables, OpensASceneByKeyReplacesItWithASecondAndClosesIt) {
    ServeBundle();
    LoadCatalog(engine::ContentHash::Of(BundleBody));
    int loaded = 0;
    // Opened by its second key: the scene is still called Counting, but CurrentKey keeps the key
    // that was asked for.
    ASSERT_TRUE(AddressablesService::LoadSceneAdditive("lesson-17", [&] { ++loaded; }));
    ASSERT_TRUE(StepWhileWaiting([&] { return loaded == 1; }));
    // HubRoot has to be there too, since content is added beside the hub and does not replace it.
    EXPECT_TRUE(Exists("Board") && Exists("Counter") && Exists("HubRoot"));
    ASSERT_TRUE(AddressablesService::CurrentScene);
    EXPECT_EQ(AddressablesService::CurrentScene->scene().name(), "Counting");
    EXPECT_EQ(AddressablesService::CurrentKey, "lesson-17");

    // A second open while one is open replaces the tracked scene and leaves the first standing.
    ASSERT_TRUE(AddressablesService::LoadSceneAdditive("Letters", [&] { ++loaded; }));
    ASSERT_TRUE(StepWhileWaiting([&] { return loaded == 2; }));
    EXPECT_EQ(AddressablesService::CurrentScene->scene().name(), "Letters");
    EXPECT_EQ(AddressablesService::CurrentKey, "Letters");
    EXPECT_TRUE(Exists("Board"));
    EXPECT_EQ(engine::ContentSystem::DownloadCount(), 1); // one bundle, fetched once

    bool closed = false;
    AddressablesService::UnloadScene([&] { closed = true; });
    // The tracked scene is cleared at once, while the callback comes only when the unload is done.
    // Code that runs between the two already sees no open scene.
    EXPECT_FALSE(AddressablesService::CurrentScene);
    ASSERT_TRUE(StepWhileWaiting([&] { return closed; }));
    EXPECT_FALSE(Exists("LetterBoard"));
    EXPECT_TRUE(Exists("Board")); // the replaced scene is the caller's to close
    // The key outlives the close, which is what lets a later reload open the same scene again.
    EXPECT_EQ(AddressablesService::CurrentKey, "Letters");

    // Nothing is open now. The callback would turn closed back to false, so its staying true after
    // three frames shows that an error is logged and the callback is not called.
    AddressablesService::UnloadScene([&] { closed = false; });
    EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string(AddressablesService::NoContentSceneLog)));
    Step(3);
    EXPECT_TRUE(closed);
}

TEST_F(Addressables, ReloadReopensTheSceneWithTheRestartMessageOpenOrJustClosed) {
    ServeBundle();
    LoadCatalog(engine::ContentHash::Of(BundleBody));
    bool loaded = false;
    AddressablesService::LoadSceneAdditive("Counting", [&] { loaded = true; });
    ASSERT_TRUE(StepWhileWaiting([&] { return loaded; }));
    // Kept because the reopened scene has the same name; only the handle tells the two apart.
    const int firstHandle = AddressablesService::CurrentScene->scene().handle();

    AddressablesService::ReloadScene();
    // Empty straight after the call, so the wait below can end only with the reopened scene.
    EXPECT_FALSE(AddressablesService::CurrentScene);
    ASSERT_TRUE(StepWhileWaiting([&] { return AddressablesService::CurrentScene.has_value(); }));
    EXPECT_NE(AddressablesService::CurrentScene->scene().handle(), firstHandle);
    EXPECT_EQ(messages, (std::vector<std::string>{"ContentSceneRestart:Counting"}));
    // A scene made from the old handle asks about the first instance: it must be gone, not left
    // standing beside the new one.
    EXPECT_FALSE(engine::Scene(firstHandle).isLoaded());
    EXPECT_TRUE(Exists("Board"));

    // Right after a close: the last key opens again.
    AddressablesService::UnloadScene({});
    // Gives the unload time to finish, so that the Board found later can only come from the
    // reload.
    Step(3);
    ASSERT_FALSE(Exists("Board"));
    AddressablesService::ReloadScene();
    ASSERT_TRUE(StepWhileWaiting([&] { return AddressablesService::CurrentScene.has_value(); }));
    EXPECT_TRUE(Exists("Board"));
    // One message for each reload; the plain close between them adds none.
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(Addressables, AnUnknownKeyLogsAndTellsTheCaller) {
    LoadCatalog(engine::ContentHash::Of(BundleBody));
    bool loaded = false, failed = false;
    // An unknown key is refused on the spot: the call returns false and the failure callback has
    // run before any frame is stepped.
    EXPECT_FALSE(AddressablesService::LoadSceneAdditive(
        "Nowhere", [&] { loaded = true; }, [&] { failed = true; }));
    EXPECT_TRUE(failed);
    // A few frames in which a late success callback would show itself.
    Step(3);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Nowhere"));
    EXPECT_FALSE(AddressablesService::CurrentScene);
}

// The key is known, so the call returns true and the mismatch is found only after the download.
// The return value says that loading began; the outcome comes through the callbacks.
TEST_F(Addressables, ABundleThatDoesNotMatchItsHashOpensNothing) {
    ServeBundle(R"({"objects":["Tampered"]})");
    LoadCatalog(engine::ContentHash::Of(BundleBody));
    bool loaded = false, failed = false;
    ASSERT_TRUE(AddressablesService::LoadSceneAdditive(
        "Counting", [&] { loaded = true; }, [&] { failed = true; }));
    ASSERT_TRUE(StepWhileWaiting([&] { return failed; }));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(Exists("Tampered"));
    EXPECT_FALSE(AddressablesService::CurrentScene);
    // A failed open leaves no key behind, just as it leaves no scene.
    EXPECT_TRUE(AddressablesService::CurrentKey.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "does not match its hash"));
}

// A missing array counts as an empty one, so appending 4 to it gives {4}. The result is a new
// vector and the one passed in keeps its two elements.
TEST(ArrayUtil, AppendMakesANewArrayWithOneMore) {
    std::optional<std::vector<int>> none;
    EXPECT_EQ(lh::ArrayUtil::Append(none, 4), (std::vector<int>{4}));
    const std::vector<int> old{1, 2};
    EXPECT_EQ(lh::ArrayUtil::Append(old, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(old.size(), 2u);
}

} // namespace
