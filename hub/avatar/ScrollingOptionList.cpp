// The scrolling option list.
#include "hub/avatar/ScrollingOptionList.h"

#include "lessons/AvatarOptionItem.h"
#include "platform/events/Action.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

// Shows a window of VisibleCount entries, starting at FirstIndex, by switching item objects on and
// off. Whoever fills Items calls Refresh afterwards; the buttons move FirstIndex and refresh by
// themselves.
void ScrollingOptionList::Start() {
    if (PreviousButton) PreviousButton->onClick.AddListener(engine::Action<>::Bound(this, [this] { Scroll(-1); }));
    if (NextButton) NextButton->onClick.AddListener(engine::Action<>::Bound(this, [this] { Scroll(1); }));
    Refresh();
}

void ScrollingOptionList::Refresh() {
    for (auto& item : Items)
        if (item) item->gameObject()->SetActive(false);
    const int count = static_cast<int>(Items.size());
    for (int i = 0; i < VisibleCount; ++i) {
        const int index = FirstIndex + i;
        if (index >= 0 && index < count && Items[static_cast<size_t>(index)])
            Items[static_cast<size_t>(index)]->gameObject()->SetActive(true);
    }
    if (PreviousButton) PreviousButton->setInteractable(FirstIndex > 0);
    // With 6 items and 4 visible, FirstIndex 1 gives 5 < 6 and leaves the button on; at 2 it goes
    // off.
    if (NextButton) NextButton->setInteractable(FirstIndex + VisibleCount < count);
}

void ScrollingOptionList::Clear() {
    // Walks backwards because unparenting a child shifts the indices of those after it.
    engine::Transform* own = transform();
    // Out of the list at once: items made before the frame ends count their places without them.
    for (int i = own->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = own->GetChild(i)->gameObject();
        child->SetActive(false);
        child->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(child);
    }
    Items.clear();
}

void ScrollingOptionList::ResetPosition() {
    FirstIndex = 0;
    Refresh();
}

void ScrollingOptionList::Scroll(int delta) {
    // Not clamped: the buttons stop at the ends through Refresh, so other callers must keep the
    // index in range.
    FirstIndex += delta;
    Refresh();
}

} // namespace lh
