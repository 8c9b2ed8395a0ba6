/*
 * Swaps numbered showcase scenes in and out and opens or closes the menu. Number keys and scene
 * buttons both raise SceneSelected, which OnEnable ties to LoadShowcaseScene. Opening and closing
 * set the same shared switches in opposite directions: menuOpen, spawningAllowed, the cursor lock
 * and PitchClampLookCamera::lookEnabled. The controllers read currentScene and menuOpen from here,
 * so both must stay in step with what is loaded and shown.
 */
#include "scene_components/showcase/ShowcaseHost.h"

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/scene/SceneManager.h"
#include "scene_components/showcase/PitchClampLookCamera.h"
#include "scene_components/showcase/ShowcaseEvents.h"

namespace lh {

using engine::Input;
using engine::KeyCode;

void ShowcaseHost::Awake() {
    // Binds the name that Start passes to Invoke; Awake runs first, so the binding exists by then.
    RegisterMessage(std::string(startupInvokeName), [this] { ToggleMenu(); });
}

void ShowcaseHost::OnEnable() {
    ShowcaseEvents::SceneSelected.Add(ShowcaseIntSignal(this, &ShowcaseHost::LoadShowcaseScene));
    ShowcaseEvents::CloseMenuRequested.Add(ShowcaseSignal(this, &ShowcaseHost::CloseMenu));
}

void ShowcaseHost::OnDisable() {
    // Remove gets a newly built signal, so its object and method must be the same pair that
    // OnEnable added.
    ShowcaseEvents::SceneSelected.Remove(ShowcaseIntSignal(this, &ShowcaseHost::LoadShowcaseScene));
    ShowcaseEvents::CloseMenuRequested.Remove(ShowcaseSignal(this, &ShowcaseHost::CloseMenu));
}

void ShowcaseHost::Start() {
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    // Toggling from a closed menu opens it, and OpenMenu then frees the cursor locked above.
    Invoke(startupInvokeName, 0.f);
    LoadShowcaseScene(1);
}

void ShowcaseHost::Update() {
    if (Input::GetKeyDown(KeyCode::Tab) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
        Input::GetKeyDown(KeyCode::Return))
        ToggleMenu();
    if (Input::GetKeyDown(KeyCode::Alpha1) || Input::GetKeyDown(KeyCode::Keypad1))
        ShowcaseEvents::RaiseSceneSelected(1);
    if (Input::GetKeyDown(KeyCode::Alpha2) || Input::GetKeyDown(KeyCode::Keypad2))
        ShowcaseEvents::RaiseSceneSelected(2);
}

void ShowcaseHost::ToggleMenu() {
    if (menuOpen) CloseMenu();
    else OpenMenu();
}

// Does not test menuOpen, so a close request with no menu open still raises MenuClosed and turns
// look and spawning on.
void ShowcaseHost::CloseMenu() {
    ShowcaseEvents::RaiseMenuClosed();
    if (menuInstance) Destroy(menuInstance.get());
    menuOpen = false;
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    PitchClampLookCamera::lookEnabled = true;
    spawningAllowed = true;
}

void ShowcaseHost::OpenMenu() {
    // Checked before anything changes, so a broken menu asset leaves the showcase as it was.
    auto prefab = engine::Resources::Load<engine::Prefab>(menuResource);
    if (!prefab) {
        engine::Debug::LogError(std::string(MissingMenuLog) + std::string(menuResource));
        return;
    }
    // menuRect is used below without a null test, so the type is checked on the template first.
    if (!dynamic_cast<engine::RectTransform*>(prefab->Template()->transform())) {
        engine::Debug::LogError(std::string(MenuWithoutRectLog) + std::string(menuResource));
        return;
    }
    ShowcaseEvents::RaiseMenuOpened();
    menuInstance = engine::Instantiate(prefab, transform()->position(), engine::Quaternion::identity());
    if (!menuInstance) return;
    menuInstance->setLayer(UiLayer);
    menuRect = dynamic_cast<engine::RectTransform*>(menuInstance->transform());
    if (menuParent) menuRect->SetParent(menuParent->transform(), true);
    else engine::Debug::LogWarning(std::string(MissingMenuParentLog));
    // Scale and position are set after parenting, because local values are relative to the parent.
    menuRect->setLocalScale(engine::Vector3(1.f, 1.f, 0.f));
    menuRect->setLocalPosition(engine::Vector3(0.f, 0.f, 0.f));
    menuOpen = true;
    engine::Cursor::setLockState(engine::CursorLockMode::None);
    PitchClampLookCamera::lookEnabled = false;
    spawningAllowed = false;
}

void ShowcaseHost::HidePanelAndToggleMenu() {
    if (panelToHide) panelToHide->SetActive(false);
    ToggleMenu();
}

void ShowcaseHost::LoadShowcaseScene(int32_t scene) {
    engine::SceneManager::LoadScene(SceneName(scene), engine::LoadSceneMode::Additive);
    if (player) player->setPosition(playerStart);
    // currentScene still names the scene being left: going from 1 to 2 loads 2, unloads 1, then
    // stores 2. When it is 0, nothing is unloaded.
    if (currentScene > 0) engine::SceneManager::UnloadSceneAsync(SceneName(currentScene));
    currentScene = scene;
}

// markerPositions needs at least one entry per marker slot. The slots are overwritten, so call
// DestroyMarkers before placing a second set.
void ShowcaseHost::PlaceMarkers() {
    auto prefab = engine::Resources::Load<engine::Prefab>(markerResource);
    if (!prefab) {
        engine::Debug::LogError(std::string(MissingMarkerLog) + std::string(markerResource));
        return;
    }
    for (size_t i = 0; i < markers.size(); ++i)
        markers[i] = engine::Instantiate(prefab, markerPositions[i], engine::Quaternion::identity());
}

// Empty slots are skipped, so a marker that could not be created does not stop the rest from being
// destroyed.
void ShowcaseHost::DestroyMarkers() {
    for (auto& marker : markers)
        if (marker) Destroy(marker.get());
}

} // namespace lh
