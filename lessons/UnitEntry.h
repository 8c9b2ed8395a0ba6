// One unit's row in the curriculum browser: a title made from the unit's name, and a view per item.
#pragma once

#include "lessons/CurriculumElement.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>
#include <string_view>

namespace lh {

class UnitEntry : public engine::MonoBehaviour {
public:
    static constexpr std::string_view UnitNameSeparator = "_";
    static constexpr std::string_view UnitNameStrip = "(unit)";
    static constexpr std::string_view UnitNameFind = "-";
    static constexpr std::string_view UnitNameReplace = " ";

    // Its root holds a CurriculumItemView.
    std::shared_ptr<engine::Prefab> ItemPrefab;
    engine::Ref<engine::Transform> ItemContainer;
    engine::Ref<engine::TextLabel> Title;

    void Setup(const CurriculumUnit& unit);

    // The text after the first separator (all of it without one), every strip text removed,
    // trimmed, then every find text replaced.
    static std::string TitleOf(std::string_view unitName);
};

} // namespace lh
