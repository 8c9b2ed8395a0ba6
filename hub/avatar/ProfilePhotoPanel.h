// The avatar and profile photo panel: while open it holds the player, frames the avatar with the
// hub camera and lists the avatar options; on closing it takes the profile photo and shows it.
#pragma once

#include "core/IPanel.h"
#include "hub/avatar/AvatarOptionSet.h"
#include "hub/avatar/PhotoPanelTabs.h"
#include "platform/events/Event.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class AvatarOptionItem;
class ScrollingOptionList;

class ProfilePhotoPanel : public engine::MonoBehaviour, public IPanel {
public:
    static constexpr float FramingNearClip = 1.f;
    // Joined to the persistent data folder as it stands: it carries its own separator.
    static constexpr std::string_view PhotoFileName = "/profile-photo.png";
    static constexpr int OutfitCategory = 1;
    static constexpr int OptionObjectCategory = 2;

    // The hub avatar; the framing follows it.
    engine::Ref<engine::Transform> Avatar;
    // Inactive except while it takes the photo.
    engine::Ref<engine::Camera> PhotoCamera;
    engine::Ref<engine::Image> PhotoImage;
    PhotoPanelTabs Tabs;
    engine::Ref<engine::TextLabel> TabTitle;
    engine::Ref<engine::GameObject> Root;
    float FramingDistance = 3.f;
    // In the avatar's own frame.
    engine::Vector3 FramingOffset{-0.9f, 0.65f, -1.1f};
    // Instances carry an AvatarOptionItem.
    std::shared_ptr<engine::Prefab> OptionItemPrefab;
    // Hand-placed option items of the categories that are not generated.
    engine::Ref<engine::Transform> FirstPresetContainer;
    engine::Ref<engine::Transform> SecondPresetContainer;
    engine::Ref<ScrollingOptionList> OutfitList;
    engine::Ref<ScrollingOptionList> OptionObjectList;
    // Raised at the end of every close, after the photo: the learner has finished with the panel.
    engine::Event<> Closed;
    // Raised on every tab switch; the option items put their toggles in step with the record.
    engine::Event<> TabChanged;

    static inline engine::Ref<ProfilePhotoPanel> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};
    // The option items of the open panel.
    static inline std::vector<engine::Ref<AvatarOptionItem>> OptionItems;
    static inline engine::ResetWithRuntime optionItemsReset_{[] { OptionItems.clear(); }};

    static std::string PhotoFilePath();

    void Awake() override;
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    bool IsOpen() const override { return Root && Root->activeInHierarchy(); }
    // The player stands still while the panel is open.
    void Open() override;
    // Always ends with Closed, whatever became of the photo.
    void Close() override;
    // Shows tab page `tab` only (none for a value outside 0..3) and names it in the title.
    void ShowTab(int tab);
    // Generated lists from the option set of the current body, then the hand-placed items.
    void BuildOptionLists();
    void ClearOptionLists();
    void FillOptionList(const AvatarOptionSet::Icons& previews, ScrollingOptionList* list, int category);
    // Puts the orbit camera in front of the avatar, looking back at it; the rig calls it every
    // frame while the panel is open.
    void FrameAvatar();
    void CaptureAvatarPhoto();
    // A missing, empty or unreadable file leaves the picture shown.
    void LoadAvatarPhoto();
};

} // namespace lh
