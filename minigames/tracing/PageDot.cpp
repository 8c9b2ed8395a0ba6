/*
 * Builds one page indicator from a prefab, fits it into its slot and wires its click to the menu.
 * The dot carries a reference to its page's LevelPage, which stays null if the page object has
 * none, and the click hands the dot itself to the menu.
 */
#include "minigames/tracing/PageDot.h"

#include <string>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/GameMenuController.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace lh {

void PageDot::Create(int index, engine::GameObject* page, const std::shared_ptr<engine::Prefab>& prefab,
                     engine::Transform* parent) {
    if (!page || !prefab || !parent) return;
    engine::GameObject* dot =
        engine::Instantiate(prefab.get(), engine::Vector3::zero(), engine::Quaternion::identity());
    if (!dot) return;
    dot->transform()->SetParent(parent, true);
    // Names count from 1, so index 0 becomes "Dot01".
    dot->setName(std::string(NamePrefix) + GameHelpers::TwoDigits(index + 1));
    // Parenting with the world transform kept can change the local scale, so it is set back to one
    // afterwards.
    dot->transform()->setLocalScale(engine::Vector3::one());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(dot->transform())) {
        // Zero offsets put the corners exactly on the anchors, so the prefab's anchors decide how
        // much of the slot is filled.
        rt->setOffsetMin({0, 0});
        rt->setOffsetMax({0, 0});
    }
    PageDot* component = dot->GetComponent<PageDot>();
    if (!component) component = dot->AddComponent<PageDot>();
    component->page = page->GetComponent<LevelPage>();
    if (auto* button = dot->GetComponent<engine::Button>()) {
        engine::Ref<PageDot> self = component;
        button->onClick.AddListener([self] {
            if (GameMenuController* menu = GameMenuController::Instance.get()) menu->ShowPage(self.get());
        });
    }
}

} // namespace lh
