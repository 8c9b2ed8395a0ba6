// The avatar panel's option item.
#include "lessons/AvatarOptionItem.h"

#include "hub/avatar/AvatarCustomizer.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "lessons/UserData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/UnityException.h"

#include <memory>
#include <string>
#include <vector>

namespace lh {
namespace {

// Sibling indices start at 0, so the -1 given without a customiser matches no item and no toggle
// is switched on.
int32_t Saved(int category) {
    AvatarCustomizer* customizer = AvatarCustomizer::Instance.get();
    return customizer ? customizer->GetSelection(category) : -1;
}

// A sprite past its list reads as none (the preview goes dark).
std::shared_ptr<engine::Sprite> SpriteAt(const AvatarOptionSet::Icons& icons, int index) {
    // The negative test comes first, because a negative index cast to size_t would turn into a
    // huge one. With three icons, index 2 is the last that gives a sprite.
    if (index < 0 || static_cast<size_t>(index) >= icons.size()) return nullptr;
    return icons[static_cast<size_t>(index)];
}

// A swatch past its list leaves the colour as it is.
void ShowColour(engine::Image& preview, const std::vector<engine::Color>& colours, int index) {
    if (index >= 0 && static_cast<size_t>(index) < colours.size()) preview.color = colours[static_cast<size_t>(index)];
}

} // namespace

void AvatarOptionItem::Start() {
    Toggle = GetComponent<engine::Toggle>();
    if (Toggle) Toggle->onValueChanged.AddListener(engine::Action<bool>(this, &AvatarOptionItem::OnToggleChanged));
    // The index must be known before the two steps that end this method: the comparison with the
    // saved selection and the drawing of the preview.
    OptionIndex = transform()->GetSiblingIndex();
    if (ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get()) {
        panel->TabChanged.Add(engine::Action<>(this, &AvatarOptionItem::SyncToggle));
        panel_ = panel;
    }
    if (Toggle && Saved(Category) == OptionIndex) Toggle->setIsOn(true);
    RefreshPreview();
}

void AvatarOptionItem::OnDestroy() {
    // The handler is taken off the panel it was added to, not off whichever panel is the current
    // instance by now. The removal names the same object and method as the Add in Start.
    if (ProfilePhotoPanel* panel = panel_.get())
        panel->TabChanged.Remove(engine::Action<>(this, &AvatarOptionItem::SyncToggle));
}

void AvatarOptionItem::SyncToggle() {
    if (Toggle && Saved(Category) == OptionIndex) Toggle->setIsOn(true);
}

void AvatarOptionItem::OnToggleChanged(bool on) {
    // An item being switched off writes nothing; the selection is stored by the item that goes on.
    if (!on) return;
    AvatarCustomizer* customizer = AvatarCustomizer::Instance.get();
    // The lists are rebuilt only for a real change of body. With body 1 in use, switching on
    // option 1 goes straight to SetSelection, while option 0 runs ChangeBody first.
    if (Category == BodyCategory && AvatarCustomizer::Selections().Category0 != OptionIndex) ChangeBody();
    if (customizer) customizer->SetSelection(Category, OptionIndex);
}

void AvatarOptionItem::ChangeBody() {
    AvatarCustomizer::Selections().Category0 = OptionIndex;
    if (ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get()) {
        // The old items are cleared before the new ones are built, so the lists don't hold both
        // bodies' options.
        panel->ClearOptionLists();
        panel->BuildOptionLists();
    }
    AvatarCustomizer::ResetParts();
    // A copy: redrawing may not change the list, but the list is the panel's.
    const auto items = ProfilePhotoPanel::OptionItems;
    for (const auto& item : items)
        if (item) item->RefreshPreview();
}

void AvatarOptionItem::RefreshPreview() {
    AvatarCustomizer* customizer = AvatarCustomizer::Instance.get();
    // The range is checked before the customiser and the preview, so a wrong category raises even
    // when there is nothing to draw.
    if (Category < 0 || Category >= AvatarCustomizer::CategoryCount)
        throw engine::UnityException(std::string(AvatarCustomizer::InvalidAvatarCategoryMessage));
    if (!customizer || !Preview) return;
    const AvatarOptionSet& icons =
        AvatarCustomizer::IsDefaultBody() ? customizer->DefaultBodyIcons : customizer->OtherBodyIcons;
    // Body items keep the sprite they have. Categories 3, 6 and 7 change only the tint, from lists
    // shared by both bodies, and the others take a sprite from the current body's set.
    switch (Category) {
    case 0: break;
    case 1: Preview->sprite = SpriteAt(icons.Category1Icons, OptionIndex); break;
    case 2: Preview->sprite = SpriteAt(icons.Category2Icons, OptionIndex); break;
    case 3: ShowColour(*Preview, customizer->Category3Colours, OptionIndex); break;
    case 4: Preview->sprite = SpriteAt(icons.Category4Icons, OptionIndex); break;
    case 5: Preview->sprite = SpriteAt(icons.Category5Icons, OptionIndex); break;
    case 6: ShowColour(*Preview, customizer->Category6Colours, OptionIndex); break;
    case 7: ShowColour(*Preview, customizer->Category7Colours, OptionIndex); break;
    }
    // With four icons in a sprite category, option 4 gets no sprite, so its preview is hidden and
    // its toggle can't be used. Body and colour items are judged by the sprite already on the
    // preview.
    Preview->setEnabled(Preview->sprite != nullptr);
    if (Toggle) Toggle->setInteractable(Preview->enabled());
}

} // namespace lh
