// The avatar and profile photo panel.
#include "hub/avatar/ProfilePhotoPanel.h"

#include "core/AudioManager.h"
#include "core/CameraSnapshot.h"
#include "core/GameManager.h"
#include "hub/avatar/AvatarCustomizer.h"
#include "hub/avatar/ScrollingOptionList.h"
#include "hub/player/OrbitCamera.h"
#include "hub/player/PlayerController.h"
#include "lessons/AvatarOptionItem.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace lh {

// Runs the panel from opening to photo. Open shows the root, locks the player's input and builds
// the options, registering generated and hand-placed items alike in the static OptionItems. Close
// reverses this, then writes the photo to a file and reads it back into the picture. Capture and
// load share one path, so a later Awake can show the photo of an earlier close.
std::string ProfilePhotoPanel::PhotoFilePath() {
    return engine::Application::persistentDataPath() + std::string(PhotoFileName);
}

void ProfilePhotoPanel::Awake() {
    Instance = this;
    LoadAvatarPhoto();
}

void ProfilePhotoPanel::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    // Appends without clearing first, so it relies on the empty lists that Close leaves behind.
    BuildOptionLists();
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::ProfilePanelOpened);
}

void ProfilePhotoPanel::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
    if (OutfitList) OutfitList->Clear();
    if (OptionObjectList) OptionObjectList->Clear();
    OptionItems.clear();
    // The capture has to come before the load, or the picture would show the previous photo.
    CaptureAvatarPhoto();
    LoadAvatarPhoto();
    Closed.Raise();
}

void ProfilePhotoPanel::ShowTab(int tab) {
    // For tab 7 no index matches, so every page is hidden and the title reads "7".
    for (int i = 0; i < PhotoPanelTabs::Count; ++i)
        if (engine::GameObject* page = Tabs.Tabs[static_cast<size_t>(i)].get()) page->SetActive(i == tab);
    TabChanged.Raise();
    if (TabTitle) TabTitle->setText(PhotoPanelTabName(tab));
}

void ProfilePhotoPanel::BuildOptionLists() {
    if (AvatarCustomizer* customizer = AvatarCustomizer::Instance.get()) {
        const AvatarOptionSet& options =
            AvatarCustomizer::IsDefaultBody() ? customizer->DefaultBodyIcons : customizer->OtherBodyIcons;
        FillOptionList(options.Category1Icons, OutfitList.get(), OutfitCategory);
        FillOptionList(options.Category2Icons, OptionObjectList.get(), OptionObjectCategory);
    }
    // These items are only registered, not put into a scrolling list, so clearing the lists does
    // not destroy them; true includes inactive children.
    for (engine::Transform* container : {FirstPresetContainer.get(), SecondPresetContainer.get()}) {
        if (!container) continue;
        for (AvatarOptionItem* item : container->GetComponentsInChildren<AvatarOptionItem>(true))
            OptionItems.emplace_back(item);
    }
}

void ProfilePhotoPanel::ClearOptionLists() {
    if (OutfitList) OutfitList->Clear();
    if (OptionObjectList) OptionObjectList->Clear();
    OptionItems.clear();
}

void ProfilePhotoPanel::FillOptionList(const AvatarOptionSet::Icons& previews, ScrollingOptionList* list,
                                       int category) {
    if (!list) return;
    engine::ToggleGroup* group = list->GetComponent<engine::ToggleGroup>();
    // Only the number of previews matters here: five icons make five items, in the same order.
    for (size_t i = 0; i < previews.size(); ++i) {
        engine::GameObject* made = engine::Instantiate(OptionItemPrefab.get(), list->transform());
        AvatarOptionItem* item = made ? made->GetComponent<AvatarOptionItem>() : nullptr;
        if (!item) continue;
        item->Category = category;
        if (auto* toggle = made->GetComponent<engine::Toggle>()) toggle->setGroup(group);
        list->Items.emplace_back(item);
        OptionItems.emplace_back(item);
    }
    list->FirstIndex = 0;
    list->Refresh();
}

void ProfilePhotoPanel::FrameAvatar() {
    const engine::Transform* avatar = Avatar.get();
    OrbitCamera* rig = OrbitCamera::Instance.get();
    if (!avatar || !rig) return;
    engine::Transform* camera = rig->transform();
    // An unrotated avatar at the origin facing +z puts the camera at (0, 0, 3) + (-0.9, 0.65,
    // -1.1) = (-0.9, 0.65, 1.9).
    camera->setPosition(avatar->position() + avatar->forward() * FramingDistance + avatar->rotation() * FramingOffset);
    // The view runs parallel to the avatar's facing instead of aiming at it, so the sideways
    // offset shifts the avatar off the picture's centre.
    camera->setForward(-avatar->forward());
    if (engine::Camera* view = rig->Camera()) view->nearClipPlane = FramingNearClip;
}

void ProfilePhotoPanel::CaptureAvatarPhoto() { CameraSnapshot::CaptureToFile(PhotoCamera.get(), PhotoFilePath()); }

void ProfilePhotoPanel::LoadAvatarPhoto() {
    auto sprite = CameraSnapshot::LoadSprite(PhotoFilePath());
    if (sprite && PhotoImage) PhotoImage->sprite = sprite;
}

} // namespace lh
