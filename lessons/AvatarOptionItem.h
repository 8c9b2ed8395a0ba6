// One option button of the avatar panel: a toggle with a preview (a sprite or a swatch colour)
// standing for one option of one avatar category; its option number is its place among its
// siblings. Choosing it applies the option through the avatar customiser.
#pragma once

#include "hub/avatar/ProfilePhotoPanel.h"
#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

#include <cstdint>

namespace lh {

class AvatarOptionItem : public engine::MonoBehaviour {
public:
    static constexpr int BodyCategory = 0;

    int32_t Category = 0;
    engine::Ref<engine::Image> Preview;
    int32_t OptionIndex = 0;
    // Found on the same object at Start.
    engine::Ref<engine::Toggle> Toggle;

    void Start() override;
    void OnDestroy() override;

    // Raises UnityException (the customiser's invalid-category message) for a category outside 0..7.
    void RefreshPreview();
    // Switches the toggle on when the saved option of the category is this one; never off.
    void SyncToggle();
    void OnToggleChanged(bool on);
    // The new body first, then the lists of its option set, then the other categories back to 0,
    // then every listed item redrawn.
    void ChangeBody();

private:
    // Where the tab-change handler went: the panel may be gone when this item is.
    engine::Ref<ProfilePhotoPanel> panel_;
};

} // namespace lh
