// The content scene browser overlay over a real catalog: the groups' headers and items cloned from
// the template, X to hide the headers and then to go back, and a picked scene loaded and unloaded.
#include "core/AddressablesService.h"
#include "core/CoroutineRunner.h"
#include "hub/PersistentOverlay.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/content/ContentSystem.h"
#include "platform/input/InputDevice.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Files.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextLabel.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Transform;
using lh::AddressablesService;
using lh::PersistentOverlay;

// Drives the overlay through its buttons and the X key over a catalog written to a temporary
// folder. SetUp resets the content services, creates the coroutine runner and loads two groups of
// scenes; each test then calls MakeOverlay, which builds the overlay's objects, wakes it and lets
// it build its lists from that catalog. Clicks act at once, while scene loads and unloads take
// frames, so tests step until a scene's root object appears or goes.
class OverlayTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ContentSystem::ResetForTests();
        AddressablesService::Reset();
        lh::CoroutineRunner::Create();
        LoadCatalog({{"Animals", {"Cat", "Dog", "Fox"}}, {"Shapes", {"Ring", "Star"}}});
    }
    void TearDown() override {
        engine::ContentSystem::ResetForTests();
        EngineTest::TearDown();
    }

    // Writes one empty bundle shared by all scenes, then a catalog naming them. It returns nothing
    // because the fatal assertions at its end need a void function; a failure there leaves only
    // this helper.
    void LoadCatalog(const std::vector<std::pair<std::string, std::vector<std::string>>>& groups) {
        const std::string bundle = R"({"objects":[]})";
        const std::string bundlePath = dir.str() + "/scenes.bundle";
        engine::File::WriteAllText(bundlePath, bundle);
        std::string entries;
        for (const auto& [group, names] : groups) {
            for (const std::string& name : names) {
                if (!entries.empty()) entries += ",";
                // Cat in Animals becomes the key "Cat" with the internal id
                // "Assets/Content/Animals/Cat.scene". The group name appears nowhere but in that
                // folder, so the overlay's headers can come only from the path.
                entries += R"({"keys":[")" + name + R"("],"type":"Scene","internalId":"Assets/Content/)" + group + "/" +
                           name + R"(.scene","bundle":"scenes"})";
                // The builder runs when the scene loads, long after this loop, so it captures the
                // name by value. The root it makes, such as CatRoot, is what tests look for.
                engine::ContentSceneRegistry::Register(
                    name, [name](engine::Scene&, const engine::ContentBundle&) { GameObject::Create(name + "Root"); });
            }
        }
        // The hash is taken from the same string that was written to the bundle file, so the two
        // agree.
        const std::string catalog = R"({"bundles":[{"name":"scenes","file":"scenes.bundle","hash":")" +
                                    engine::ContentHash::Of(bundle) + R"(","internalId":")" + bundlePath +
                                    R"("}],"entries":[)" + entries + "]}";
        const std::string path = dir.str() + "/catalog.json";
        engine::File::WriteAllText(path, catalog);
        // The callback writes to this local, which stays alive because the function steps frames
        // until the load is done.
        bool done = false;
        AddressablesService::LoadCatalog(path, [&] { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
        ASSERT_TRUE(AddressablesService::Locator);
    }

    // The overlay as its scene holds it: a labelled template button, a closed group template, the
    // two parents, the back button and a disabled event system, with its own camera.
    PersistentOverlay* MakeOverlay() {
        GameObject* go = GameObject::Create("Overlay");
        // Kept inactive while it is assembled, so the overlay wakes only once all its fields are
        // set.
        go->SetActive(false);
        camera = go->AddComponent<engine::Camera>();
        auto* overlay = go->AddComponent<PersistentOverlay>();
        auto* templateButton = GameObject::Create("Template", go->transform())->AddComponent<engine::Button>();
        GameObject::Create("Label", templateButton->transform())->AddComponent<engine::TextLabel>();
        overlay->TemplateButton = templateButton;
        GameObject* group = GameObject::Create("GroupTemplate", go->transform());
        // The template is closed, and so are the groups cloned from it until a header is clicked.
        group->SetActive(false);
        overlay->GroupTemplate = group->transform();
        groups = GameObject::Create("Groups", go->transform())->transform();
        headers = GameObject::Create("Headers", go->transform())->transform();
        overlay->GroupParent = groups;
        overlay->HeaderParent = headers;
        back = GameObject::Create("Back", go->transform())->AddComponent<engine::Button>();
        overlay->BackButton = back;
        events = GameObject::Create("Events", go->transform())->AddComponent<engine::EventSystem>();
        // Starts disabled so a test can see that going back switches it on.
        events->setEnabled(false);
        go->SetActive(true);
        Step(); // Start builds the list
        return overlay;
    }
    static std::string Label(Transform* button) {
        // Inactive children are searched too, so labels under closed groups can be read. A missing
        // label gives "-", which fails the comparison instead of dereferencing null.
        auto* text = button->gameObject()->GetComponentInChildren<engine::TextLabel>(true);
        return text ? text->text() : "-";
    }
    // One frame sees the key go down and a second sees it released, so two taps in a row count as
    // two presses.
    static void Tap(KeyCode key) {
        engine::InputDevice::PressKey(key);
        engine::Runtime::StepFrames(1, 1.f / 60.f);
        engine::InputDevice::ReleaseKey(key);
        engine::Runtime::StepFrames(1, 1.f / 60.f);
    }
    bool AnyGroupOpen() const {
        // Looks at each container's own flag, not at whether it is visible: a group left open
        // under a hidden parent still counts as open.
        for (Transform* group : groups->children())
            if (group->gameObject()->activeSelf()) return true;
        return false;
    }

    lh::test::TempDir dir;
    engine::Camera* camera = nullptr;
    Transform* groups = nullptr;
    Transform* headers = nullptr;
    engine::Button* back = nullptr;
    engine::EventSystem* events = nullptr;
};

TEST_F(OverlayTest, TwoGroupsBuildTheirHeadersAndTheirItemsUnderTheirOwnContainers) {
    PersistentOverlay* overlay = MakeOverlay();
    EXPECT_FALSE(overlay->TemplateButton->gameObject()->activeSelf());
    // The overlay has moved itself to the persistent scene, so loading another scene does not
    // remove it.
    EXPECT_EQ(overlay->gameObject()->scene().name(), "DontDestroyOnLoad");
    // Headers and containers share one order, the catalog's, so index 0 is Animals in both.
    ASSERT_EQ(headers->childCount(), 2);
    EXPECT_EQ(Label(headers->GetChild(0)), "Animals");
    EXPECT_EQ(Label(headers->GetChild(1)), "Shapes");
    ASSERT_EQ(groups->childCount(), 2);
    const std::vector<std::vector<std::string>> keys{{"Cat", "Dog", "Fox"}, {"Ring", "Star"}};
    for (int g = 0; g < 2; ++g) {
        Transform* container = groups->GetChild(g);
        EXPECT_EQ(container->gameObject()->name(), g == 0 ? "Animals" : "Shapes");
        ASSERT_EQ(container->childCount(), static_cast<int>(keys[g].size()));
        for (int i = 0; i < container->childCount(); ++i) {
            Transform* item = container->GetChild(i);
            EXPECT_EQ(item->gameObject()->name(), keys[g][static_cast<size_t>(i)]);
            EXPECT_EQ(Label(item), keys[g][static_cast<size_t>(i)]);
            // Items are active inside closed containers, so opening a group only needs its
            // container switched on.
            EXPECT_TRUE(item->gameObject()->activeSelf());
        }
    }
    EXPECT_FALSE(AnyGroupOpen());
    // Invoking the click event directly needs no pointer or event system.
    headers->GetChild(1)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(groups->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(groups->GetChild(0)->gameObject()->activeSelf());
    Step();
    EXPECT_TRUE(camera->enabled());
}

TEST_F(OverlayTest, XHidesTheHeadersThenPressesBackWhichClosesEveryGroup) {
    MakeOverlay();
    headers->GetChild(0)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_TRUE(AnyGroupOpen());
    // With the headers showing, X only hides them and leaves the open group alone.
    Tap(KeyCode::X);
    EXPECT_FALSE(headers->gameObject()->activeSelf());
    EXPECT_TRUE(AnyGroupOpen());
    // With the headers hidden, the same key acts as the back button.
    Tap(KeyCode::X);
    EXPECT_TRUE(headers->gameObject()->activeSelf());
    EXPECT_FALSE(AnyGroupOpen());
    EXPECT_FALSE(back->gameObject()->activeSelf());
    EXPECT_TRUE(events->enabled());
    // Nothing was loaded: the unload only says so.
    EXPECT_TRUE(log.Contains(engine::LogType::Error, AddressablesService::NoContentSceneLog));
}

TEST_F(OverlayTest, APickedSceneLoadsWithTheListsHiddenAndBackUnloadsItWithEveryGroupClosed) {
    MakeOverlay();
    headers->GetChild(0)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    // Child 1 of group 0 is Dog, the second item of Animals.
    groups->GetChild(0)->GetChild(1)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(headers->gameObject()->activeSelf());
    EXPECT_FALSE(groups->gameObject()->activeSelf());
    // Checked apart from the parent: picking an item closes its group as well as hiding the list,
    // so the group will not reappear open on the way back.
    EXPECT_FALSE(AnyGroupOpen());
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("DogRoot") != nullptr; }));
    EXPECT_FALSE(camera->enabled()) << "the overlay's camera is off while the list is hidden";
    EXPECT_EQ(AddressablesService::CurrentKey, "Dog");

    back->onClick.Invoke();
    // The lists return at once, before the scene has finished unloading.
    EXPECT_TRUE(headers->gameObject()->activeSelf());
    EXPECT_TRUE(groups->gameObject()->activeSelf());
    EXPECT_FALSE(AnyGroupOpen());
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("DogRoot") == nullptr; }));
    EXPECT_FALSE(AddressablesService::CurrentScene);
    EXPECT_TRUE(camera->enabled());
    // Here there was a scene to unload, so the error seen when going back with nothing loaded must
    // be absent.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, AddressablesService::NoContentSceneLog));
}

TEST_F(OverlayTest, TheCatalogStillServesLoadsByKeyAfterTheOverlayWoke) {
    MakeOverlay();
    engine::ResourceLocator::Locations found;
    EXPECT_TRUE(engine::ContentSystem::Locate("Star", engine::ResourceType::Scene, found));
    // Still a single locator: waking the overlay neither dropped the loaded catalog nor registered
    // another.
    EXPECT_EQ(engine::ContentSystem::ResourceLocators().size(), 1u);
}

TEST_F(OverlayTest, AnEmptyCatalogBuildsNothingAndBackStillGoesBack) {
    // Drops the catalog loaded by SetUp; it must happen before the overlay wakes, since the lists
    // are built from it at start.
    AddressablesService::Reset();
    PersistentOverlay* overlay = MakeOverlay();
    EXPECT_EQ(overlay->GroupCount(), 0u);
    EXPECT_EQ(headers->childCount(), 0);
    // Going back has neither a scene to unload nor a group to close here, and still hides the back
    // button.
    back->onClick.Invoke();
    EXPECT_FALSE(back->gameObject()->activeSelf());
}

} // namespace
