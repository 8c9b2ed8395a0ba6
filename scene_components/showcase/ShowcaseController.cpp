/*
 * Keeps a 1-based selection in a list of items and spawns the chosen one when asked. Start
 * prepares the scene once the host has recorded a current scene. Update handles paging, spawning
 * and the on-screen texts in that order, so a click drops the item just paged to. Labels and
 * resource names come from the variant, while the spawn count and its limit live in ShowcaseHost
 * and are not reset here.
 */
#include "scene_components/showcase/ShowcaseController.h"

#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneManager.h"
#include "scene_components/showcase/ShowcaseEvents.h"
#include "scene_components/showcase/ShowcaseHost.h"

namespace lh {

using engine::Input;
using engine::KeyCode;

// Item 2 of B shows the label text of A's item 1: so the scene assets have it.
const ShowcaseVariant ShowcaseVariant::A{5,
                                         "Showcase/ItemsA/",
                                         engine::Color(0.f, 0.f, 0.f, 1.f),
                                         {ShowcaseItem{"Crate", "Crate"}, ShowcaseItem{"Barrel", "Barrel"},
                                          ShowcaseItem{"Ball", "Ball"}, ShowcaseItem{"Cone", "Cone"},
                                          ShowcaseItem{"Ring", "Ring"}}};
// The fifth place is empty because the array has a fixed size; an itemCount of 4 keeps the
// selection from reaching it.
const ShowcaseVariant ShowcaseVariant::B{4,
                                         "Showcase/ItemsB/",
                                         engine::Color(0.6f, 1.f, 0.f, 1.f),
                                         {ShowcaseItem{"Chair", "Chair"}, ShowcaseItem{"Stool", "Crate"},
                                          ShowcaseItem{"Lamp", "Lamp"}, ShowcaseItem{"Shelf", "Shelf"},
                                          ShowcaseItem{}}};

// Only the address is kept, so the variant must outlive the controller, as the static A and B do.
// Resizing keeps the sprites in the remaining slots: going from A to B drops the fifth.
void ShowcaseController::UseVariant(const ShowcaseVariant& variant) {
    variant_ = &variant;
    itemCount = variant.itemCount;
    itemSprites.resize(static_cast<size_t>(variant.itemCount));
}

void ShowcaseController::OnEnable() {
    ShowcaseEvents::MenuOpened.Add(ShowcaseSignal(this, &ShowcaseController::DisableControlled));
    ShowcaseEvents::MenuClosed.Add(ShowcaseSignal(this, &ShowcaseController::EnableControlled));
}

void ShowcaseController::OnDisable() {
    ShowcaseEvents::MenuOpened.Remove(ShowcaseSignal(this, &ShowcaseController::DisableControlled));
    ShowcaseEvents::MenuClosed.Remove(ShowcaseSignal(this, &ShowcaseController::EnableControlled));
}

void ShowcaseController::DisableControlled() {
    if (controlledBehaviour) controlledBehaviour->setEnabled(false);
}

void ShowcaseController::EnableControlled() {
    if (controlledBehaviour) controlledBehaviour->setEnabled(true);
}

void ShowcaseController::Start() {
    if (ShowcaseHost::currentScene == 0) {
        // Opened without its host: go to the scene that has one.
        engine::SceneManager::LoadScene(hubSceneName, engine::LoadSceneMode::Single);
        // The scene is about to be replaced, so no reset event is raised and nothing else is set
        // up.
        return;
    }
    ShowcaseEvents::RaiseShowcaseReset();
    engine::RenderSettings::setSkybox(skybox);
    // The menu may have opened before this controller subscribed, so the starting state is read
    // from the host instead of waiting for an event.
    if (controlledBehaviour) controlledBehaviour->setEnabled(!ShowcaseHost::menuOpen);
    for (const auto& text : {countText, statusText, itemText})
        if (text) text->color = variant_->textColour;
    engine::GameObject* holder = engine::GameObject::Find(spawnPointName);
    // The spawn point is the holder's first child, not the holder itself. Without one, a value
    // already in spawnPoint stays in use.
    if (holder && holder->transform()->childCount() > 0) spawnPoint = holder->transform()->GetChild(0);
    else engine::Debug::LogWarning(std::string(MissingSpawnPointLog) + std::string(spawnPointName));
    if (preview) {
        previewRect = dynamic_cast<engine::RectTransform*>(preview->transform());
        previewImage = preview->GetComponent<engine::Image>();
    }
    if (countText) countText->setText(std::string(countLabel));
    if (statusText) statusText->setText(std::string(statusLabel));
    engine::SceneManager::SetActiveScene(
        engine::SceneManager::GetSceneByName(ShowcaseHost::SceneName(ShowcaseHost::currentScene)));
}

void ShowcaseController::Update() {
    if (Input::GetKeyDown(prevKey) || Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::DownArrow)) {
        selectedIndex -= 1;
        // Wraps from the first item to the last: with 5 items, 1 steps to 0 and becomes 5.
        if (selectedIndex == 0) selectedIndex = itemCount;
    }
    if (Input::GetKeyDown(nextKey) || Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::UpArrow)) {
        selectedIndex += 1;
        if (selectedIndex == itemCount + 1) selectedIndex = 1;
    }
    // itemCount can be changed apart from the variant, so both bounds are tested before items is
    // indexed. A selection outside them leaves the last preview, label and selectedItem in place.
    const bool namesItem = selectedIndex >= 1 && selectedIndex <= itemCount && selectedIndex <= variant_->itemCount;
    if (ShowcaseHost::currentScene != 0 && namesItem) {
        const size_t i = static_cast<size_t>(selectedIndex - 1);
        if (previewImage) previewImage->sprite = i < itemSprites.size() ? itemSprites[i] : nullptr;
        selectedItem = std::string(variant_->items[i].resourceName);
        if (itemText) itemText->setText(std::string(variant_->items[i].label));
    }
    const bool spawnPressed = Input::GetMouseButtonDown(0) || Input::GetKeyDown(spawnKey);
    if (spawnPressed && ShowcaseHost::spawningAllowed && ShowcaseHost::spawnedCount < ShowcaseHost::maxSpawned) {
        Spawn(selectedItem);
        ShowcaseHost::spawnedCount += 1;
    }
    // Read after the spawn, so the drop that reaches the limit changes both texts in the same
    // frame.
    const bool atLimit = ShowcaseHost::spawnedCount >= ShowcaseHost::maxSpawned;
    if (countText)
        countText->setText(atLimit ? std::string(limitCountLabel) : std::to_string(ShowcaseHost::spawnedCount));
    if (statusText) statusText->setText(std::string(atLimit ? limitStatusLabel : statusLabel));
}

void ShowcaseController::Spawn(const std::string& name) {
    const std::string path = std::string(variant_->itemFolder) + name;
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        engine::Debug::LogError(std::string(MissingItemLog) + path);
        return;
    }
    if (!spawnPoint) {
        engine::Debug::LogError(std::string(MissingSpawnPointLog) + std::string(spawnPointName));
        return;
    }
    lastSpawned = engine::Instantiate(prefab, spawnPoint->position(), engine::Quaternion::identity());
    if (!lastSpawned) return;
    lastSpawned->setName(name);
    lastSpawned->AddComponent<engine::Rigidbody>();
    lastBody = lastSpawned->GetComponent<engine::Rigidbody>();
    // With x and z rotation frozen, the body can turn only about its y axis and does not tip over
    // when pushed.
    lastBody->constraints = spawnConstraints;
    lastBody->AddForce(spawnPoint->forward() * spawnForce, engine::ForceMode::Impulse);
    // Destroys the component, not the object: after 1 second the item remains in the scene without
    // its body.
    Destroy(lastSpawned->GetComponent<engine::Rigidbody>(), bodyLifetime);
}

} // namespace lh
