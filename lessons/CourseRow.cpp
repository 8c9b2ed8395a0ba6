/*
 * Writes one section number into the row's title and its lock label, then numbers the tiles and
 * gives them icons.
 */
#include "lessons/CourseRow.h"

#include "platform/text/StringUtil.h"

#include <string>

namespace lh {

void CourseRow::Setup(int32_t section) {
    const std::string title = std::string(RowTitlePrefix) + std::to_string(section);
    if (Title) Title->setText(title);
    if (LockDisplay && LockDisplay->Label) LockDisplay->Label->setText(title);
    for (size_t j = 0; j < Tiles.size(); ++j) {
        OptionButtonView* tile = Tiles[j].get();
        if (!tile) continue;
        if (tile->Label) tile->Label->setText(engine::StringUtil::Format(TileLabelFormat, static_cast<int>(j) + 1));
        // Tiles beyond the sprite list keep the icon they have; their numbers are still set.
        if (j < TileSprites.size()) tile->SetIcon(TileSprites[j]);
    }
}

} // namespace lh
