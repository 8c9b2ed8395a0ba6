// The photo panel as the hub scene wires it, around the dressed avatar: root, photo camera painting a
// pattern, photo image with its designed picture, four tabs, two generated lists and a preset
// container with the two body options.
#pragma once

#include "core/GameManager.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/avatar/ScrollingOptionList.h"
#include "hub/player/PlayerController.h"
#include "lessons/AvatarOptionItem.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/hub/avatar/AvatarFixture.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace lh::test {

// Assembles a working photo panel in code, along with the manager and player that opening it
// affects. SetUp points the data path at a temporary folder before the first panel is made,
// because a waking panel looks there for a saved photo. MakePanel can be called again in the same
// test to stand for the next run, which then reads what the earlier panel wrote. The camera paints
// a pattern computed from the pixel position, so tests can check single pixels after the round
// trip through the file.
class PhotoPanelFixture : public AvatarFixture {
protected:
    void SetUp() override {
        AvatarFixture::SetUp();
        engine::Application::SetPersistentDataPath(data.str());
        manager = engine::GameObject::Create("HubRoot")->AddComponent<GameManager>();
        manager->Player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
        panel = MakePanel("PhotoPanel");
    }

    ProfilePhotoPanel* MakePanel(const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false); // wired before it wakes, as a scene has it
        auto* root = engine::GameObject::Create(name + "Root", go->transform());
        root->SetActive(false);
        auto* made = go->AddComponent<ProfilePhotoPanel>();
        made->Root = root;
        auto* cameraObject = engine::GameObject::Create(name + "Camera", go->transform());
        made->PhotoCamera = cameraObject->AddComponent<engine::Camera>();
        made->PhotoCamera->clearFlags = engine::CameraClearFlags::SolidColor;
        // Red is x, green is y and blue mixes the two, so a flipped, shifted or scaled picture
        // gives wrong pixels. At (200, 10) blue is 1410 & 0xFF = 130.
        made->PhotoCamera->renderCallback = [](engine::Camera&, engine::Texture2D& target) {
            for (int y = 0; y < target.height(); ++y)
                for (int x = 0; x < target.width(); ++x)
                    target.SetPixel(x, y, engine::Color32(x, y, (x * 7 + y) & 0xFF, 255));
        };
        // Off between photos; the tests check that it is off again after a close.
        cameraObject->SetActive(false);
        made->PhotoImage = engine::GameObject::Create(name + "Photo", root->transform())->AddComponent<engine::Image>();
        // The same sprite object for each panel, so a pointer comparison tells whether a saved
        // photo replaced it.
        made->PhotoImage->sprite = designed;
        for (int i = 0; i < PhotoPanelTabs::Count; ++i)
            made->Tabs.Tabs[static_cast<size_t>(i)] =
                engine::GameObject::Create("Tab" + std::to_string(i), root->transform());
        made->TabTitle = engine::GameObject::Create("Title", root->transform())->AddComponent<engine::TextLabel>();
        // The builder runs for each item made from the prefab. The toggle is switched off without
        // notifying, so building a list does not count as a choice by the player.
        made->OptionItemPrefab = std::make_shared<engine::Prefab>("OptionItem", [](engine::GameObject& item) {
            item.AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(false);
            item.AddComponent<AvatarOptionItem>()->Preview = item.AddComponent<engine::Image>();
        });
        made->OutfitList = MakeList("Outfits", root->transform());
        made->OptionObjectList = MakeList("Options", root->transform());
        // These two body options stand in the scene and are not generated, so they come on top of
        // the list items when the open panel's options are counted.
        auto* presets = engine::GameObject::Create("Presets", made->Tabs.Tabs[3]->transform());
        made->FirstPresetContainer = presets->transform();
        for (int i = 0; i < 2; ++i) {
            auto* item = engine::GameObject::Create("Body" + std::to_string(i), presets->transform());
            item->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(false);
            item->AddComponent<AvatarOptionItem>()->Category = 0;
        }
        // Activation wakes the panel, so it has to follow the wiring: the saved photo goes into
        // PhotoImage at this point.
        go->SetActive(true);
        return made;
    }

    ScrollingOptionList* MakeList(const std::string& name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::ToggleGroup>();
        auto* list = go->AddComponent<ScrollingOptionList>();
        // The buttons hang beside the list and not below it, so the list's child count is that of
        // its items and falls to zero after a close.
        list->PreviousButton = engine::GameObject::Create(name + "Prev", parent)->AddComponent<engine::Button>();
        list->NextButton = engine::GameObject::Create(name + "Next", parent)->AddComponent<engine::Button>();
        return list;
    }

    // Reads each item's own flag, so hidden parents do not matter.
    static std::vector<int> Shown(const ScrollingOptionList& list) {
        std::vector<int> shown;
        for (size_t i = 0; i < list.Items.size(); ++i)
            if (list.Items[i]->gameObject()->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    TempDir data;
    GameManager* manager = nullptr;
    ProfilePhotoPanel* panel = nullptr;
    // Set when the fixture is constructed, before SetUp makes the first panel.
    std::shared_ptr<engine::Sprite> designed = std::make_shared<engine::Sprite>("designed");
};

} // namespace lh::test
