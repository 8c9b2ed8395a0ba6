/*
 * Makes one page of the level select screen by instantiating the prefab, checking its parts,
 * fitting it into the parent and setting its number and columns.
 */
#include "minigames/tracing/LevelPage.h"

#include <string>

#include "minigames/GameHelpers.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/text/StringUtil.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace lh {

engine::GameObject* LevelPage::Create(const std::shared_ptr<engine::Prefab>& prefab, engine::Transform* parent,
                                      int index, int columns) {
    if (!prefab) return nullptr;
    engine::GameObject* page =
        engine::Instantiate(prefab.get(), engine::Vector3::zero(), engine::Quaternion::identity());
    auto* levelPage = page->GetComponent<LevelPage>();
    auto* grid = page->GetComponent<engine::GridLayoutGroup>();
    // Checked before the page gets a parent, so a page without the needed parts is destroyed
    // without ever joining the container.
    if (!levelPage || !grid) {
        engine::Debug::LogError(engine::StringUtil::Format(MissingPartsError, prefab->name()));
        engine::Object::DestroyImmediate(page);
        return nullptr;
    }
    page->transform()->SetParent(parent);
    page->setName(std::string(NamePrefix) + GameHelpers::TwoDigits(index + 1));
    // Set after parenting, because these values are relative to the parent.
    page->transform()->setLocalPosition(engine::Vector3::zero());
    page->transform()->setLocalScale(engine::Vector3::one());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(page->transform())) {
        // Zero offsets put the page's edges exactly on its anchors.
        rt->setOffsetMax({0, 0});
        rt->setOffsetMin({0, 0});
    }
    // The index counts from 0 while the name counts from 1: index 0 is named "Page01".
    levelPage->index = index;
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    return page;
}

} // namespace lh
