// A hub menu as the hub scene sets it up: popup prefabs per kind under a popup root, the menu's
// buttons, and two panels below it.
#pragma once

#include "core/HubMenuController.h"
#include "core/SectionedInfoPanel.h"
#include "core/SettingsPanel.h"
#include "lessons/TravelMenu.h"
#include "tests/lessons/PopupFixture.h"

namespace lh::test {

// Builds a working hub menu in memory, so that tests need no scene file. The prefab's builder
// creates the objects and wires the menu's references when Instantiate runs; the component
// pointers are then looked up on the finished instance and handed back in this struct. They do not
// own anything and dangle once the menu's object is destroyed. Callers step a frame before using
// the menu, because its Start does the remaining wiring.
struct HubMenuParts {
    HubMenuController* menu = nullptr;
    SettingsPanel* settings = nullptr;
    TravelMenu* travel = nullptr;
    SectionedInfoPanel* info = nullptr;
};

// Popups of every kind except 11 (left out, as a scene may): no fade, shown for `display` seconds.
inline HubMenuParts MakeHubMenu(engine::Transform* parent = nullptr, float display = 0.3f) {
    auto popup = [display](const char* name) { return PopupTest::PopupPrefab(name, 0.f, display); };
    // The builder holds its own copy of `popup`, and with it the display time, so it does not
    // depend on this function's locals.
    auto prefab = std::make_shared<engine::Prefab>("HubMenu", [popup](engine::GameObject& root) {
        auto* menu = root.AddComponent<HubMenuController>();
        menu->PopupPrefab0 = popup("Popup0");
        menu->PopupPrefab1 = popup("Popup1");
        menu->PopupPrefab2 = popup("Popup2");
        menu->PopupPrefab3 = popup("Popup3");
        menu->PopupPrefab4 = popup("Popup4");
        menu->PopupPrefab5 = popup("Popup5");
        menu->PopupPrefab6 = popup("Popup6");
        menu->PopupPrefab7 = popup("Popup7");
        menu->PopupPrefab8 = popup("Popup8");
        menu->PopupPrefab10 = popup("Popup10");
        menu->PopupRoot = engine::GameObject::Create("Popups", root.transform())->transform();
        auto button = [&root](const char* name) {
            auto* go = engine::GameObject::Create(name, root.transform());
            auto* b = go->AddComponent<engine::Button>();
            // The graphic is what the edit mode test reads the tint from.
            b->targetGraphic = go->AddComponent<engine::Image>();
            return b;
        };
        menu->SettingsButton = button("Settings");
        menu->LessonListButton = button("LessonList");
        menu->TravelButton = button("Travel");
        menu->EditModeButton = button("EditMode");
        // This button has no panel to go with it here; a test relies on that to see the missing
        // panel reported.
        menu->ProgressButton = button("Progress");
        menu->ProfileButton = button("Profile");
        menu->MobileControls = engine::GameObject::Create("Stick", root.transform())->transform();

        auto* settingsRoot = engine::GameObject::Create("SettingsRoot", root.transform());
        // Hiding the root closes the panel, while the component sits on an active object beside it
        // and can still start.
        settingsRoot->SetActive(false);
        auto* settings = engine::GameObject::Create("SettingsPanel", root.transform())->AddComponent<SettingsPanel>();
        settings->Root = settingsRoot;
        auto* travelGo = engine::GameObject::Create("TravelMenu", root.transform());
        auto* travelPanel = travelGo->AddComponent<engine::Image>();
        // The travel menu is closed by switching its image off; its object stays active.
        travelPanel->setEnabled(false);
        travelGo->AddComponent<TravelMenu>()->Panel = travelPanel;

        // The info panel an info step opens; it types without delays.
        auto* infoGo = engine::GameObject::Create("InfoPanel", root.transform());
        auto* info = infoGo->AddComponent<SectionedInfoPanel>();
        info->Root = engine::GameObject::Create("InfoRoot", infoGo->transform());
        info->Root->SetActive(false);
        // With no delays a text finishes within a few frames, so tests can wait for the panel to
        // close itself.
        info->CharDelay = info->EndDelay = info->SentenceDelay = info->CommaDelay = 0.f;
        menu->InfoPanel = info;
    });
    // A null parent leaves the menu standing alone; the panel tests pass their hub root, so the
    // menu goes when that root is destroyed.
    engine::GameObject* go = engine::Instantiate(prefab, parent);
    // The values fill the struct by position, so they follow its field order.
    return {go->GetComponent<HubMenuController>(), go->GetComponentInChildren<SettingsPanel>(),
            go->GetComponentInChildren<TravelMenu>(), go->GetComponentInChildren<SectionedInfoPanel>()};
}

} // namespace lh::test
