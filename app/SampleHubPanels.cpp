// The sample hub's settings panel (volumes, quit, restart, the server action screen) and its travel
// menu (to the island and back home), wired to the hub menu's buttons.
#include "app/SampleScenes.h"
#include "app/SampleUi.h"

#include "core/HubMenuController.h"
#include "core/ServerActionScreen.h"
#include "core/SettingsPanel.h"
#include "core/TravelDestinationButton.h"
#include "hub/BehaviourSwitch.h"
#include "lessons/SceneId.h"
#include "lessons/ServerActionButton.h"
#include "lessons/TravelMenu.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

#include <string>

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// The Image that SoundLook fetches with GetComponent comes from SampleUi::Box, so its boxes must
// keep carrying one. The default size equals the fixed size used by Button below.
GameObject* Box(const std::string& name, Transform* parent, Vector2 offset, Vector2 size = {240, 60}) {
    return SampleUi::Box(name, parent, offset, size);
}

engine::Button* Button(const std::string& name, Transform* parent, Vector2 offset) {
    return SampleUi::MakeButton(name, parent, offset, {240, 60});
}

// Runs in whole steps up to 10 and starts full. The maximum is raised before the value is
// assigned, so 10 is already within range, and the value is set without notifying, so building the
// panel does not count as the user moving the slider.
engine::Slider* VolumeSlider(const std::string& name, Transform* parent, Vector2 offset) {
    auto* slider = Box(name, parent, offset, {400, 40})->AddComponent<engine::Slider>();
    slider->setMaxValue(10.f);
    slider->setWholeNumbers(true);
    slider->SetValueWithoutNotify(10.f);
    return slider;
}

// Both looks are the same size and sit at the same spot, so just one of the two images should be
// enabled at a time. It starts on the "On" image to agree with a VolumeSlider that starts at 10.
BehaviourSwitch* SoundLook(const std::string& name, Transform* parent, Vector2 offset) {
    GameObject* go = Box(name, parent, offset, {60, 60});
    auto* look = go->AddComponent<BehaviourSwitch>();
    look->First = Box(name + "On", go->transform(), {}, {60, 60})->GetComponent<engine::Image>();
    look->Second = Box(name + "Off", go->transform(), {}, {60, 60})->GetComponent<engine::Image>();
    look->SetFirstEnabled(true);
    return look;
}

// Each of the two panel components sits on an object under the menu, while the root it shows hangs
// under the canvas. Switching a root off therefore hides its widgets but leaves the component's
// own object active, ready to show the root again.
void AddSettings(HubMenuController& menu, Transform* canvas) {
    auto* go = GameObject::CreateUI("SettingsPanel", menu.transform());
    auto* settings = go->AddComponent<SettingsPanel>();
    settings->Root = Box("SettingsRoot", canvas, {0, 0}, {700, 500});
    Transform* root = settings->Root->transform();
    settings->MusicSlider = VolumeSlider("MusicSlider", root, {0, 150});
    settings->MusicSwitch = SoundLook("MusicLook", root, {260, 150});
    settings->SfxSlider = VolumeSlider("SfxSlider", root, {0, 70});
    settings->SfxSwitch = SoundLook("SfxLook", root, {260, 70});
    settings->RestartButton = Button("RestartButton", root, {-150, -20});
    settings->QuitButton = Button("QuitButton", root, {150, -20});
    Button("ServerActionButton", root, {0, -120})->gameObject()->AddComponent<ServerActionButton>();
    settings->Root->SetActive(false);

    auto* screenGo = GameObject::CreateUI("ServerActionScreen", menu.transform());
    auto* screen = screenGo->AddComponent<ServerActionScreen>();
    screen->Root = Box("ServerActionRoot", canvas, {0, 0}, {700, 400});
    Transform* screenRoot = screen->Root->transform();
    auto* message = GameObject::CreateUI("ServerActionMessage", screenRoot)->AddComponent<engine::TextLabel>();
    // The label must not catch clicks meant for the buttons that share this root.
    message->raycastTarget = false;
    screen->MessageText = message;
    screen->QuestionText = "Start the course again from the beginning? Your progress will be reset.";
    screen->ResultText = "Your progress has been reset. The app starts again when you close this.";
    screen->ConfirmButton = Button("ServerActionConfirm", screenRoot, {-150, -120});
    screen->CancelButton = Button("ServerActionCancel", screenRoot, {150, -120});
    // Done lies 150 from Confirm and from Cancel, yet each button is 240 wide, so it overlaps both
    // by 90. The layout counts on Done not being shown together with them.
    screen->DoneButton = Button("ServerActionDone", screenRoot, {0, -120});
    screen->FourthButton = Button("ServerActionHelp", screenRoot, {0, 120});
    screen->Root->SetActive(false);

    menu.SettingsButton = Button("SettingsButton", canvas, {-820, 480});
}

// Unlike the settings root, the menu's object is never deactivated here, so TravelMenu and the
// destination components stay active while the menu is closed.
void AddTravelMenu(HubMenuController& menu, Transform* canvas) {
    // The menu's own canvas: its enabled state is the menu's visibility, its raycaster the menu's clicks.
    auto* go = GameObject::CreateUI("TravelMenu", canvas);
    auto* panel = go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::GraphicRaycaster>();
    panel->setEnabled(false);
    auto* travel = go->AddComponent<TravelMenu>();
    travel->Panel = panel;
    struct Trip {
        const char* name;
        SceneId scene;
        Vector2 offset;
    };
    // A further destination needs only another entry. Offsets 100 apart with buttons 60 high leave
    // a gap of 40, which also has to hold the 20 high note under each button.
    for (const Trip& trip :
         {Trip{"TravelToIsland", SceneId::HubIsland, {0, 200}}, Trip{"TravelHome", SceneId::HubTown, {0, 100}}}) {
        engine::Button* button = Button(trip.name, go->transform(), trip.offset);
        auto* destination = button->gameObject()->AddComponent<TravelDestinationButton>();
        destination->Destination = static_cast<int32_t>(trip.scene);
        destination->Button = button;
        // The name is turned into a std::string first because two C strings cannot be joined with
        // +. The note is the button's child, so it moves and hides with it.
        destination->Panel = Box(std::string(trip.name) + "Note", button->transform(), {0, -40}, {200, 20});
    }
    // The opener belongs to the hub canvas, not to the menu's own canvas, which starts disabled.
    // At 260 to the right of the settings button it leaves a gap of 20.
    menu.TravelButton = Button("TravelMenuButton", canvas, {-560, 480});
}

} // namespace

// Call this once per menu: a second call would build a second set of panels and overwrite the
// button fields in the menu.
void SampleScenes::AddHubPanels(HubMenuController& menu, Transform& canvas) {
    AddSettings(menu, &canvas);
    AddTravelMenu(menu, &canvas);
}

} // namespace lh::app
