/*
 * Turns a curriculum unit into a row with a readable title and its item views. Setup only adds
 * views, so call it once per row.
 */
#include "lessons/UnitEntry.h"

#include "lessons/CurriculumItemView.h"
#include "platform/text/StringUtil.h"

namespace lh {

// "U1_(unit) Past-Tense" is cut to "(unit) Past-Tense", stripped and trimmed to "Past-Tense", then
// becomes "Past Tense".
std::string UnitEntry::TitleOf(std::string_view unitName) {
    const size_t at = unitName.find(UnitNameSeparator);
    const std::string_view rest =
        at == std::string_view::npos ? unitName : unitName.substr(at + UnitNameSeparator.size());
    const std::string stripped = engine::StringUtil::Replace(rest, UnitNameStrip, "");
    return engine::StringUtil::Replace(engine::StringUtil::Trim(stripped), UnitNameFind, UnitNameReplace);
}

void UnitEntry::Setup(const CurriculumUnit& unit) {
    if (Title) Title->setText(TitleOf(unit.name()));
    if (!ItemPrefab) return;
    for (const CurriculumItem& item : unit.Items) {
        engine::GameObject* go = engine::Instantiate(ItemPrefab, ItemContainer.get());
        if (auto* view = go->GetComponent<CurriculumItemView>()) view->Setup(item);
    }
}

} // namespace lh
