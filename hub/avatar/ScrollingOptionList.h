// A list view that shows a window of a few option items and scrolls it one item per click.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"

#include <vector>

namespace lh {

class AvatarOptionItem;

class ScrollingOptionList : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<AvatarOptionItem>> Items;
    int VisibleCount = 4;
    engine::Ref<engine::Button> PreviousButton;
    engine::Ref<engine::Button> NextButton;
    int FirstIndex = 0;

    void Start() override;
    // Shows the items of the window and no others; each button works only where there is more.
    void Refresh();
    // Every child object leaves the list at once and is destroyed at the frame's end; the list is
    // emptied.
    void Clear();
    void ResetPosition();
    void Scroll(int delta);
};

} // namespace lh
