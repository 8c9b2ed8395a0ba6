// The showcase's base-scene host: loads the numbered showcase scenes additively, opens and closes
// the in-scene menu from the keyboard, and keeps the run's showcase state in statics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/RectTransform.h"

namespace lh {

class ShowcaseHost : public engine::MonoBehaviour {
public:
    static constexpr std::string_view showcaseScenePrefix = "Showcase";
    static constexpr std::string_view menuResource = "Showcase/Menu";
    static constexpr std::string_view markerResource = "Showcase/Marker";
    // The operation Start schedules by name: the run opens on the menu.
    static constexpr std::string_view startupInvokeName = "ToggleMenu";
    static constexpr int UiLayer = 5;
    static constexpr engine::Vector3 playerStart{0.f, 1.15f, 0.f};
    static constexpr std::array<engine::Vector3, 4> markerPositions{
        engine::Vector3{54.f, 17.f, 42.f}, engine::Vector3{-58.f, -11.f, 42.f}, engine::Vector3{-58.f, -27.f, -54.f},
        engine::Vector3{54.f, 7.f, -54.f}};
    static constexpr std::string_view MissingMenuLog = "ShowcaseHost: no menu prefab at ";
    static constexpr std::string_view MenuWithoutRectLog = "ShowcaseHost: the menu prefab has no RectTransform: ";
    static constexpr std::string_view MissingMenuParentLog = "ShowcaseHost: no menu parent; the menu stays a root";
    static constexpr std::string_view MissingMarkerLog = "ShowcaseHost: no marker prefab at ";

    engine::Ref<engine::Component> menuParent; // the open menu goes under its transform
    engine::Ref<engine::GameObject> panelToHide;
    engine::Ref<engine::Transform> player;

    // The run's showcase state: it lives across scene loads and resets with the runtime.
    static inline bool menuOpen = false;
    static inline engine::ResetWithRuntime menuOpenReset_{menuOpen};
    engine::Ref<engine::GameObject> menuInstance;
    engine::Ref<engine::RectTransform> menuRect;
    // Off until the menu has been closed once.
    static inline bool spawningAllowed = false;
    static inline engine::ResetWithRuntime spawningAllowedReset_{spawningAllowed};
    // Every spawn attempt since the last reset counts, whether or not an item came of it.
    static inline int32_t spawnedCount = 0;
    static inline engine::ResetWithRuntime spawnedCountReset_{spawnedCount};
    static inline int32_t maxSpawned = 500;
    static inline engine::ResetWithRuntime maxSpawnedReset_{maxSpawned};
    static inline int32_t currentScene = 0; // the loaded showcase scene; 0 none
    static inline engine::ResetWithRuntime currentSceneReset_{currentScene};
    std::array<engine::Ref<engine::GameObject>, 4> markers;

    static std::string SceneName(int32_t scene) { return std::string(showcaseScenePrefix) + std::to_string(scene); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void ToggleMenu();
    // The closing half of ToggleMenu, whatever state the menu is in.
    void CloseMenu();
    void HidePanelAndToggleMenu();
    // Selecting the scene already loaded loads a second copy, then unloads one of that name.
    void LoadShowcaseScene(int32_t scene);
    void PlaceMarkers();
    void DestroyMarkers();

private:
    void OpenMenu();
};

} // namespace lh
