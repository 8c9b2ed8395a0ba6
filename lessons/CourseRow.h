// One section's row of the progress overview: its title, a locked or passed display, and a tile
// per lesson.
#pragma once

#include "hub/avatar/OptionButtonView.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

// Two states shown by two parts, with a label of its own.
class LockDisplay : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> LockedPart;
    engine::Ref<engine::GameObject> PassedPart;
    engine::Ref<engine::TextLabel> Label;

    void Show(bool passed) {
        if (LockedPart) LockedPart->SetActive(!passed);
        if (PassedPart) PassedPart->SetActive(passed);
    }
};

class CourseRow : public engine::MonoBehaviour {
public:
    static constexpr std::string_view RowTitlePrefix = "Part ";
    static constexpr std::string_view TileLabelFormat = "{0}";

    engine::Ref<engine::TextLabel> Title;
    engine::Ref<lh::LockDisplay> LockDisplay;
    std::vector<engine::Ref<OptionButtonView>> Tiles;
    std::vector<std::shared_ptr<engine::Sprite>> TileSprites;

    void Setup(int32_t section);
};

} // namespace lh
