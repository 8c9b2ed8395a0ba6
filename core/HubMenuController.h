// The hub's menu bar and popup sequencer: menu buttons to the panels they open, the menu shown or
// hidden around the info panel and scene changes, room-editing mode, and the queue of message
// popups, shown one at a time in request order.
#pragma once

#include "core/IPanel.h"
#include "core/PopupKind.h"
#include "lessons/PopupSpec.h"
#include "platform/events/Action.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lh {

class InteractionPrompt;
class LessonControlPanel;
class PopupPanel;
class SectionedInfoPanel;
class TravelPanel;
class VideoScreen;

class HubMenuController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view KitPopupName = "HubKitPopup";
    static constexpr std::string_view PopupBusyMessage =
        "HubMenuController: a popup is still showing; the next one waits.";
    static constexpr std::string_view InvalidPopupKindMessage = "HubMenuController: {0} is not a popup kind.";
    static constexpr std::string_view KitPopupMissingLog = "HubMenuController: the kit has no popup named HubKitPopup.";
    static constexpr std::string_view NoPanelLog = "HubMenuController: that panel does not exist in this scene.";
    static constexpr std::string_view PopupNotMadeLog =
        "HubMenuController: the popup of kind {0} could not be made; its callback runs without it.";

    struct QueueEntry {
        std::function<PopupPanel*()> Show; // empty for a queue step
        engine::Action<> OnClosed;
    };

    engine::Ref<SectionedInfoPanel> InfoPanel;
    engine::Ref<lh::TravelPanel> TravelPanel;
    engine::Ref<VideoScreen> Video;
    engine::Ref<InteractionPrompt> Prompt;
    engine::Ref<engine::GameObject> HudRoot;
    // One prefab per popup kind, in this order.
    std::shared_ptr<engine::Prefab> PopupPrefab0, PopupPrefab2, PopupPrefab1, PopupPrefab4, PopupPrefab3, PopupPrefab5,
        PopupPrefab7, PopupPrefab6, PopupPrefab8, PopupPrefab10, PopupPrefab11;
    engine::Ref<engine::Component> PopupRoot;
    engine::Ref<engine::Component> MobileControls;
    engine::Ref<engine::Button> SettingsButton;
    engine::Ref<engine::Button> LessonListButton;
    engine::Ref<engine::Button> TravelButton;
    engine::Ref<engine::Button> EditModeButton;
    engine::Ref<engine::Button> ProgressButton;
    engine::Ref<engine::Button> ProfileButton;
    std::shared_ptr<engine::Prefab> ContentFaderTemplate;
    engine::Ref<LessonControlPanel> ControlPanel;
    bool IsEditMode = false;

    void Start() override;
    void OnDestroy() override;

    // Throws engine::UnityException for a kind outside 0..11, before anything is queued.
    void EnqueuePopup(const std::string& title, const std::string& body, PopupKind kind,
                      std::shared_ptr<engine::Sprite> payload, engine::Action<> onClosed);
    void EnqueuePopupRequest(const PopupSpec& request, engine::Action<> onClosed);
    void EnqueuePopupOfKind(const std::string& title, const std::string& body, PopupKind kind,
                            engine::Action<> onClosed);
    void ShowNextPopup();
    void ClearPopups();
    size_t QueuedPopups() const { return queue_.size(); }

    void HideAllPanels();
    void TogglePanel(IPanel* panel);
    void SetMenuVisible(bool visible);
    void ToggleEditMode();
    void ShowKitPopup();

    // The info panel's opened and closed handlers: flight off and the menu hidden, then shown.
    void OnInfoPanelOpened();
    void OnInfoPanelClosed();
    void OnSceneArrived();
    void OnPlayerTeleported();

private:
    const std::shared_ptr<engine::Prefab>& PrefabFor(PopupKind kind) const;
    PopupPanel* CreatePopup(const std::string& title, const std::string& body, PopupKind kind,
                            const std::shared_ptr<engine::Sprite>& payload);
    void TintEditButton(bool editing);
    void WireButton(engine::Button* button, std::function<IPanel*()> panel);

    std::deque<QueueEntry> queue_;
};

} // namespace lh
