// The showcase host, its controller and listeners, through the static events and keys they share.
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Cursor.h"
#include "platform/input/InputDevice.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene_components/showcase/PitchClampLookCamera.h"
#include "scene_components/showcase/ShowcaseController.h"
#include "scene_components/showcase/ShowcaseEvents.h"
#include "scene_components/showcase/ShowcaseHost.h"
#include "scene_components/showcase/ShowcaseListeners.h"

namespace {

using engine::Cursor;
using engine::CursorLockMode;
using engine::GameObject;
using engine::InputDevice;
using engine::KeyCode;
using engine::Vector3;
using lh::ShowcaseController;
using lh::ShowcaseEvents;
using lh::ShowcaseHost;
using lh::ShowcaseVariant;

// Counts its own disables and enables, for the restarter.
class EnableRecorder : public engine::MonoBehaviour {
public:
    // Adding the component to an active object already counts one enable, so after n restarts the
    // recorder holds n + 1 enables and n disables.
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class ShowcaseTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The menu prefab carries a RectTransform because the host refuses a menu without one. It
        // has to be registered before the first frame, since the host opens the menu by itself
        // during start-up.
        engine::Resources::Register(std::string(ShowcaseHost::menuResource),
                                    std::make_shared<engine::Prefab>(
                                        "Menu", [](GameObject& root) { root.AddComponent<engine::RectTransform>(); }));
        // The items of both variants are registered, so that a test can pick either one. The path
        // is the folder followed directly by the resource name, with no separator added here.
        for (const ShowcaseVariant* v : {&ShowcaseVariant::A, &ShowcaseVariant::B})
            for (int i = 0; i < v->itemCount; ++i) {
                const std::string path = std::string(v->itemFolder) + std::string(v->items[i].resourceName);
                // Each prefab brings its own ShowcaseSpawnedItem, the component by which Spawned()
                // finds the copies and through which a reset clears them.
                engine::Resources::Register(path, std::make_shared<engine::Prefab>("Item", [](GameObject& root) {
                                                root.AddComponent<lh::ShowcaseSpawnedItem>();
                                            }));
            }
    }
    // A controller in a scene opened by the host (scene 1), with texts, a preview and a spawn point.
    ShowcaseController* Controller(const ShowcaseVariant& variant = ShowcaseVariant::A) {
        // Any scene number other than 0 would say that a host is present. With 0 the controller
        // loads the hub scene instead of running, as a later test shows.
        ShowcaseHost::currentScene = 1;
        // The holder is found by its name and stays at the origin, while its child sits 3 units
        // up. A spawn at height 3 therefore shows that the child is the point used.
        auto* holder = GameObject::Create(std::string(ShowcaseController::spawnPointName));
        auto* point = GameObject::Create("Point", holder->transform());
        point->transform()->setPosition(Vector3(0.f, 3.f, 0.f));
        auto* go = GameObject::Create("Controller");
        // The object stays inactive while it is wired up, so that the controller's start-up
        // callbacks find the variant, the texts and the preview already in place.
        go->SetActive(false);
        auto* controller = go->AddComponent<ShowcaseController>();
        controller->UseVariant(variant);
        controller->countText = GameObject::CreateUI("Count")->AddComponent<engine::Text>();
        controller->statusText = GameObject::CreateUI("Status")->AddComponent<engine::Text>();
        controller->itemText = GameObject::CreateUI("Item")->AddComponent<engine::Text>();
        auto* preview = GameObject::CreateUI("Preview");
        preview->AddComponent<engine::Image>();
        controller->preview = preview;
        // A separate sprite for each slot lets a test tell by pointer which slot the preview
        // shows.
        for (auto& sprite : controller->itemSprites) sprite = std::make_shared<engine::Sprite>();
        controlled = GameObject::Create("Controlled")->AddComponent<EnableRecorder>();
        controller->controlledBehaviour = controlled;
        go->SetActive(true);
        return controller;
    }
    // The press and the release both come before the next frame is stepped, and that frame still
    // sees the click.
    static void Click() {
        InputDevice::PressMouseButton(0);
        InputDevice::ReleaseMouseButton(0);
    }
    // The prefabs are all named "Item", so finding a copy under a name such as "Crate" also
    // depends on the controller having renamed it.
    static std::vector<GameObject*> Spawned(std::string_view name) {
        std::vector<GameObject*> found;
        for (auto* item : engine::FindObjectsOfType<lh::ShowcaseSpawnedItem>())
            if (item->gameObject()->name() == name) found.push_back(item->gameObject());
        return found;
    }
    // Null until Controller() has run.
    EnableRecorder* controlled = nullptr;
};

TEST_F(ShowcaseTest, PagingWrapsBothWaysAndShowsTheItemEveryFrame) {
    ShowcaseController* controller = Controller();
    Step();
    EXPECT_EQ(controller->selectedItem, "Crate");
    InputDevice::TapKey(KeyCode::LeftArrow);
    Step();
    // The index counts from 1. One step back from 1 wraps to 5, the last item of variant A, and
    // its sprite is in slot 4 because the slots count from 0.
    EXPECT_EQ(controller->selectedIndex, 5);
    EXPECT_EQ(controller->itemText->text(), "Ring");
    EXPECT_EQ(controller->previewImage->sprite, controller->itemSprites[4]);
    InputDevice::TapKey(ShowcaseController::nextKey);
    Step();
    EXPECT_EQ(controller->selectedIndex, 1);
    // Both keys in one frame: back and forth again.
    InputDevice::TapKey(KeyCode::DownArrow);
    // The order in which the two keys are handled does not matter: 1 goes through 5 or through 2
    // and ends at 1 either way.
    InputDevice::TapKey(KeyCode::UpArrow);
    Step();
    EXPECT_EQ(controller->selectedIndex, 1);
    EXPECT_EQ(controller->selectedItem, "Crate");
}

TEST_F(ShowcaseTest, VariantBHasFourItemsItsColourAndAsItsSecondLabelTheFirstOfA) {
    ShowcaseController* controller = Controller(ShowcaseVariant::B);
    Step();
    EXPECT_EQ(controller->itemCount, 4);
    EXPECT_EQ(controller->countText->color, engine::Color(0.6f, 1.f, 0.f, 1.f));
    InputDevice::TapKey(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(controller->selectedItem, "Stool");
    // The label is separate from the item name: "Stool" is what gets selected, while the text
    // shows the label that variant A gives its first item.
    EXPECT_EQ(controller->itemText->text(), ShowcaseVariant::A.items[0].label);
    // The first tap goes from 2 back to 1, and the next one passes the start and lands on 4, the
    // last item of variant B.
    InputDevice::TapKey(KeyCode::LeftArrow);
    Step(2);
    InputDevice::TapKey(KeyCode::LeftArrow);
    Step();
    EXPECT_EQ(controller->selectedIndex, 4);
}

TEST_F(ShowcaseTest, TheFiveHundredthSpawnIsTheLastAndTheLabelsSwitchInThatFrame) {
    ShowcaseController* controller = Controller();
    Step();
    EXPECT_EQ(controller->countText->text(), "0");
    ShowcaseHost::spawningAllowed = true;
    // Two below the limit, so that two real spawns reach it. The other 498 exist just as a number,
    // which is why two crates are found at the end.
    ShowcaseHost::spawnedCount = 498;
    Click();
    Step();
    EXPECT_EQ(controller->countText->text(), "499");
    EXPECT_EQ(controller->statusText->text(), ShowcaseController::statusLabel);
    Step();
    Click();
    Step();
    EXPECT_EQ(ShowcaseHost::spawnedCount, 500);
    EXPECT_EQ(controller->countText->text(), ShowcaseController::limitCountLabel);
    EXPECT_EQ(controller->statusText->text(), ShowcaseController::limitStatusLabel);
    Step();
    // The key is a second way to spawn besides the click, and the limit has to hold for it too.
    InputDevice::TapKey(ShowcaseController::spawnKey);
    Step(2);
    EXPECT_EQ(ShowcaseHost::spawnedCount, 500);
    EXPECT_EQ(Spawned("Crate").size(), 2u);
}

TEST_F(ShowcaseTest, ASpawnedItemFallsFromThePointPushedAndKeepsItsBodyForOneSecond) {
    ShowcaseController* controller = Controller();
    Step();
    ShowcaseHost::spawningAllowed = true;
    // The push follows the spawn point's forward, so turning the point to +X makes the whole push
    // show up in velocity.x.
    controller->spawnPoint->setForward(Vector3(1.f, 0.f, 0.f));
    controller->Spawn("Crate");
    ASSERT_TRUE(controller->lastSpawned);
    EXPECT_EQ(controller->lastSpawned->name(), "Crate");
    EXPECT_TRUE(controller->lastSpawned->transform()->position().Equals(Vector3(0.f, 3.f, 0.f)));
    ASSERT_TRUE(controller->lastBody);
    EXPECT_EQ(static_cast<int32_t>(controller->lastBody->constraints), 80);
    // An impulse of 5 divided by the mass gives the speed. The expectation reads the mass from the
    // body, so it holds for another mass as well.
    EXPECT_NEAR(controller->lastBody->velocity.x, 5.f / controller->lastBody->mass, 1e-4f);
    // The second runs out between the 50th and the 70th frame. Then the body goes and the object
    // stays, so these references have to notice a destroyed component on a living object.
    Step(50);
    EXPECT_TRUE(controller->lastBody);
    Step(20);
    EXPECT_FALSE(controller->lastBody);
    EXPECT_TRUE(controller->lastSpawned);

    // A missing item ends the spawn with a log line; the attempt still counts.
    controller->selectedItem = "Nothing";
    // Back to zero, so that the single click below accounts for the whole count.
    ShowcaseHost::spawnedCount = 0;
    controller->selectedIndex = 99; // names no item, so the selection is not rewritten
    Click();
    Step();
    EXPECT_EQ(ShowcaseHost::spawnedCount, 1);
    EXPECT_TRUE(log.Contains(ShowcaseController::MissingItemLog));
}

TEST_F(ShowcaseTest, AShowcaseOpenedWithoutAHostLoadsTheBaseScene) {
    bool built = false;
    engine::SceneRegistry::Register(std::string(ShowcaseController::hubSceneName),
                                    [&built](engine::Scene&) { built = true; });
    int resets = 0;
    ShowcaseEvents::ShowcaseReset.Add([&resets] { ++resets; });
    // Held as a Ref because the scene load destroys the controller; a Ref turns false then, where
    // a plain pointer would dangle.
    engine::Ref<ShowcaseController> controller = Controller();
    // Undoes the 1 that Controller() has set. It has to happen before the first step, because the
    // controller reads the scene number when it starts.
    ShowcaseHost::currentScene = 0;
    Step(2);
    EXPECT_TRUE(built);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), ShowcaseController::hubSceneName);
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(controller) << "gone with the scene the single load replaced";
}

class ShowcaseHostTest : public ShowcaseTest {
protected:
    void SetUp() override {
        ShowcaseTest::SetUp();
        // The base set-up has registered the menu by now. Each scene builder counts its own loads
        // and leaves a named marker, by which a test sees whether that scene's objects are still
        // there.
        for (int n : {1, 2})
            engine::SceneRegistry::Register(ShowcaseHost::SceneName(n), [this, n](engine::Scene&) {
                ++loads[n];
                GameObject::Create("Scene" + std::to_string(n) + "Marker");
            });
        canvas = GameObject::CreateUI("Canvas");
        auto* go = GameObject::Create("Host");
        // Inactive until the menu parent and the player are set, since the host needs both once it
        // starts.
        go->SetActive(false);
        host = go->AddComponent<ShowcaseHost>();
        host->menuParent = canvas->transform();
        host->player = GameObject::Create("Player")->transform();
        go->SetActive(true);
    }
    // Indexed by scene number, so slot 0 goes unused.
    int loads[3] = {0, 0, 0};
    GameObject* canvas = nullptr;
    ShowcaseHost* host = nullptr;
};

TEST_F(ShowcaseHostTest, StartLoadsSceneOneAndOpensTheMenuWithEverythingStopped) {
    int opened = 0;
    ShowcaseEvents::MenuOpened.Add([&opened] { ++opened; });
    Step();
    // Start-up takes two frames. The first locks the cursor, places the player and asks for scene
    // 1; the second has the scene loaded and opens the menu, which frees the cursor again.
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_EQ(ShowcaseHost::currentScene, 1);
    EXPECT_TRUE(host->player->position().Equals(ShowcaseHost::playerStart));
    Step();
    EXPECT_EQ(loads[1], 1);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ShowcaseHost::menuOpen);
    ASSERT_TRUE(host->menuInstance);
    EXPECT_EQ(host->menuInstance->layer(), ShowcaseHost::UiLayer);
    EXPECT_EQ(host->menuRect->parent(), canvas->transform());
    EXPECT_TRUE(host->menuRect->localScale().Equals(Vector3(1.f, 1.f, 0.f)));
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_FALSE(lh::PitchClampLookCamera::lookEnabled);
    EXPECT_FALSE(ShowcaseHost::spawningAllowed);
}

TEST_F(ShowcaseHostTest, ToggleAndCloseMenuFreeAndLockTheCursorAndTheLookAndSpawnSwitches) {
    // Two frames bring the host to its open menu. The counter is added after them and so counts
    // just the closes made by this test.
    Step(2);
    int closed = 0;
    ShowcaseEvents::MenuClosed.Add([&closed] { ++closed; });
    // A reference of its own, so that the destroyed instance can be checked whatever the host does
    // with its field.
    engine::Ref<GameObject> menu = host->menuInstance;
    InputDevice::TapKey(KeyCode::Tab);
    Step();
    EXPECT_FALSE(ShowcaseHost::menuOpen);
    EXPECT_FALSE(menu);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_TRUE(lh::PitchClampLookCamera::lookEnabled);
    EXPECT_TRUE(ShowcaseHost::spawningAllowed);

    InputDevice::TapKey(KeyCode::KeypadEnter);
    Step();
    EXPECT_TRUE(ShowcaseHost::menuOpen);
    EXPECT_FALSE(ShowcaseHost::spawningAllowed);
    // CloseMenuRequested closes from elsewhere, and closes again when already closed.
    ShowcaseEvents::InvokeCloseMenuRequested();
    ShowcaseEvents::InvokeCloseMenuRequested();
    // One close from the Tab key and one for each request, although the second request found the
    // menu closed already. Listeners must therefore bear a repeated MenuClosed.
    EXPECT_EQ(closed, 3);
    EXPECT_FALSE(ShowcaseHost::menuOpen);
    EXPECT_TRUE(ShowcaseHost::spawningAllowed);
    // The destroyed menu leaves the scene during a frame, so the search for leftovers has to wait
    // for one.
    Step();
    EXPECT_TRUE(engine::FindObjectsOfType<engine::RectTransform>().size() == 1u) << "only the canvas is left";
}

TEST_F(ShowcaseHostTest, AMissingMenuPrefabChangesNothingAndSaysSo) {
    // Has to come before the first step, because the host tries to open the menu in the second
    // frame.
    engine::Resources::Unregister(ShowcaseHost::menuResource);
    int opened = 0;
    ShowcaseEvents::MenuOpened.Add([&opened] { ++opened; });
    Step(2);
    EXPECT_FALSE(ShowcaseHost::menuOpen);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_TRUE(log.Contains(ShowcaseHost::MissingMenuLog));

    // Now the prefab loads but has no RectTransform, which is the second reason to refuse. The
    // menu stays closed and no MenuOpened is raised in this case either.
    engine::Resources::Register(std::string(ShowcaseHost::menuResource),
                                std::make_shared<engine::Prefab>("Menu", [](GameObject&) {}));
    host->ToggleMenu();
    EXPECT_FALSE(ShowcaseHost::menuOpen);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(log.Contains(ShowcaseHost::MenuWithoutRectLog));
}

TEST_F(ShowcaseHostTest, NoSpawnWhileTheMenuIsOpenAndTheControlledBehaviourRests) {
    Step(2);
    // The controller arrives while the menu is already open, so it cannot learn this from a
    // MenuOpened event and has to take it from the host's static state at its start.
    engine::Ref<ShowcaseController> controller = Controller();
    Step();
    EXPECT_FALSE(controlled->enabled()) << "the menu was open when the scene started";
    Click();
    Step(2);
    // A blocked click does not count as an attempt, unlike a spawn whose item is missing.
    EXPECT_EQ(ShowcaseHost::spawnedCount, 0);
    EXPECT_TRUE(Spawned("Crate").empty());
    InputDevice::TapKey(KeyCode::Return);
    Step(2);
    EXPECT_TRUE(controlled->enabled());
    Click();
    Step(2);
    EXPECT_EQ(Spawned("Crate").size(), 1u);
    InputDevice::TapKey(KeyCode::Tab);
    Step();
    EXPECT_FALSE(controlled->enabled());
    EXPECT_TRUE(controller) << "a menu toggle leaves the scene's controller in place";
}

TEST_F(ShowcaseHostTest, SelectingASceneLoadsItAndUnloadsThePreviousOneByName) {
    Step(2);
    InputDevice::TapKey(KeyCode::Alpha2);
    Step(2);
    EXPECT_EQ(ShowcaseHost::currentScene, 2);
    EXPECT_EQ(loads[2], 1);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName(ShowcaseHost::SceneName(1)).isLoaded());
    // Besides the scene's own flag, the objects it built must be gone too.
    EXPECT_FALSE(GameObject::Find("Scene1Marker"));
    // The loaded one again: a second copy comes, then one of the two goes.
    InputDevice::TapKey(KeyCode::Keypad2);
    Step(3);
    EXPECT_EQ(loads[2], 2);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName(ShowcaseHost::SceneName(2)).isLoaded());
    EXPECT_TRUE(GameObject::Find("Scene2Marker"));
}

TEST_F(ShowcaseHostTest, MarkersGoToTheirFourPlacesAndAwayAgain) {
    // No set-up registers the marker prefab, so the first call finds none and leaves a log line.
    // The second call, after the registration, places all of them.
    host->PlaceMarkers();
    EXPECT_TRUE(log.Contains(ShowcaseHost::MissingMarkerLog));
    engine::Resources::Register(std::string(ShowcaseHost::markerResource),
                                std::make_shared<engine::Prefab>("Marker", [](GameObject&) {}));
    host->PlaceMarkers();
    for (size_t i = 0; i < host->markers.size(); ++i) {
        ASSERT_TRUE(host->markers[i]);
        EXPECT_TRUE(host->markers[i]->transform()->position().Equals(ShowcaseHost::markerPositions[i]));
    }
    // A copy of the references, so that the check does not depend on what DestroyMarkers() does
    // with the host's array.
    auto markers = host->markers;
    host->DestroyMarkers();
    Step();
    for (const auto& marker : markers) EXPECT_FALSE(marker);
}

TEST_F(ShowcaseTest, SceneObjectsFollowThePatternOfTheSelectedScene) {
    // Set before the switcher is activated, because it takes its first pattern from the current
    // scene without waiting for an event.
    ShowcaseHost::currentScene = 2;
    auto* go = GameObject::Create("Switcher");
    go->SetActive(false);
    auto* switcher = go->AddComponent<lh::ShowcaseSceneObjects>();
    for (int i = 0; i < 6; ++i) switcher->objects[i] = GameObject::Create("Object" + std::to_string(i + 1));
    go->SetActive(true);
    auto pattern = [&] {
        std::string s;
        for (auto& o : switcher->objects) s += o->activeSelf() ? '1' : '0';
        return s;
    };
    Step();
    // Character i stands for objects[i]: scene 2 shows the first, fifth and sixth object. Scene 1
    // shows exactly the other three, and a selection of 3 changes nothing.
    EXPECT_EQ(pattern(), "100011");
    ShowcaseEvents::SelectSceneOne();
    EXPECT_EQ(pattern(), "011100");
    ShowcaseEvents::RaiseSceneSelected(3);
    EXPECT_EQ(pattern(), "011100");
    ShowcaseEvents::SelectSceneTwo();
    EXPECT_EQ(pattern(), "100011");
    go->SetActive(false);
    ShowcaseEvents::SelectSceneOne();
    EXPECT_EQ(pattern(), "100011") << "only enabled listeners hear the event";
}

TEST_F(ShowcaseTest, RestartersRestartAndSpawnedItemsClearOnAReset) {
    auto* go = GameObject::Create("Restartable");
    go->AddComponent<lh::ShowcaseRestarter>();
    // The recorder sits on the restarter's own object, so a restart reaches it as one disable
    // followed by one enable.
    auto* recorder = go->AddComponent<EnableRecorder>();
    auto* item = GameObject::Create("Item");
    item->AddComponent<lh::ShowcaseSpawnedItem>();
    engine::Ref<GameObject> itemRef = item;
    auto* other = GameObject::Create("Other");
    other->AddComponent<lh::ShowcaseSpawnedItem>();
    engine::Ref<GameObject> otherRef = other;
    // Seven with two items present: a count lowered by one for each cleared item would end at 5,
    // so the 0 below shows that it is set outright.
    ShowcaseHost::spawnedCount = 7;

    ShowcaseEvents::RaiseMenuClosed();
    EXPECT_EQ(recorder->disables, 1);
    EXPECT_EQ(recorder->enables, 2);
    ShowcaseEvents::RaiseShowcaseReset();
    EXPECT_EQ(recorder->disables, 2);
    EXPECT_EQ(recorder->enables, 3);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(ShowcaseHost::spawnedCount, 0);
    Step();
    EXPECT_FALSE(itemRef);
    EXPECT_FALSE(otherRef);

    auto* third = GameObject::Create("Third");
    third->AddComponent<lh::ShowcaseSpawnedItem>();
    engine::Ref<GameObject> thirdRef = third;
    ShowcaseHost::spawnedCount = 3;
    // The key clears the items without a ShowcaseReset being raised by the test, and the count
    // returns to zero here as well.
    InputDevice::TapKey(lh::ShowcaseSpawnedItem::clearKey);
    Step(2);
    EXPECT_FALSE(thirdRef);
    EXPECT_EQ(ShowcaseHost::spawnedCount, 0);
}

} // namespace
