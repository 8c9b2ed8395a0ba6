/*
 * Turns the layout text into pieces in the scene. Build gathers a palette from character to
 * prefab, clears the old board, places and scales the builder, and then walks the rows and calls
 * SpawnGroup for each character the palette knows. Groups fills in that reading order, and the
 * queries at the end work on it: whether all are done, which is the first pending, and at which
 * index a given group stands.
 */
#include "minigames/tracing/LevelBuilder.h"

#include <cmath>

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/NamedObjectFinder.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/text/StringUtil.h"

namespace lh {

using engine::Vector3;

namespace {
constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(WhiteSpace);
    return text.substr(first, last - first + 1);
}
} // namespace

LevelBuilder::Palette LevelBuilder::BuildPalette() {
    Palette palette;
    auto* finder = engine::FindObjectOfType<NamedObjectFinder>();
    if (!finder) {
        engine::Debug::LogError(NoFinderError);
        return palette;
    }
    for (LevelSet* set : finder->GetLevelSets({std::string(LevelSet::CustomTextSetName)}))
        for (const LevelEntry& entry : set->Levels) {
            if (!entry.LevelObject) continue;
            const std::string& objectName = entry.LevelObject->name();
            // The key is the name up to the first hyphen, or the whole name without one, so "A-1"
            // gives "A". Build looks up single characters, so longer keys are never matched. The
            // first prefab with a key wins; later ones are ignored.
            palette.try_emplace(objectName.substr(0, objectName.find('-')), entry.LevelObject);
        }
    return palette;
}

void LevelBuilder::ClearBoard() {
    for (const auto& group : Groups)
        if (TraceGroup* g = group.get()) engine::Object::DestroyImmediate(g->gameObject());
    Groups.clear();
    // The children are copied into Refs before any is destroyed, because destroying changes the
    // child list at once. A child that went down together with an earlier one reads as null and is
    // skipped.
    const std::vector<engine::Transform*> children = transform()->children();
    std::vector<engine::Ref<engine::GameObject>> doomed;
    for (engine::Transform* child : children) doomed.emplace_back(child->gameObject());
    for (const auto& child : doomed)
        if (engine::GameObject* go = child.get()) engine::Object::DestroyImmediate(go);
}

float LevelBuilder::Aspect() {
    if (!engine::FindObjectOfType<engine::Camera>()) {
        engine::Debug::LogWarning(NoCameraWarning);
        return 1.f;
    }
    return GameHelpers::GetCameraAspect();
}

void LevelBuilder::Build() {
    if (Layout.empty()) return;
    const Palette palette = BuildPalette();
    ClearBoard();
    // Only the ends are trimmed. A space inside a row has no piece but still takes a cell, so "A
    // C" leaves a gap in the middle.
    Layout = std::string(Trim(Layout));
    std::string boardName = Layout;
    for (char& c : boardName)
        if (c == '\n') c = ' ';
    gameObject()->setName(boardName + std::string(NameSuffix));
    const std::vector<std::string> rows = engine::StringUtil::Split(Layout, '\n');

    const float a = Aspect();
    transform()->setLocalScale(Vector3(1, 1, 1) * (Scale * a));
    // Must run before the origin is read below, as every piece position is measured from it.
    ApplyOffset();
    const float w = a * Scale * CellWidth;
    const float h = a * Scale * CellHeight;
    const Vector3 origin = transform()->position();
    const int rowCount = static_cast<int>(rows.size());
    // Half a cell for an even count, which has no middle row. With h = 1.8 and the origin at 0,
    // three rows lie at 1.8, 0 and -1.8, and two rows at 0.9 and -0.9.
    const float rowShift = rowCount % 2 == 0 ? h / 2.f : 0.f;
    for (int r = 0; r < rowCount; ++r) {
        const std::string& row = rows[static_cast<size_t>(r)];
        const float y = static_cast<float>(rowCount / 2) * h + origin.y - static_cast<float>(r) * h - rowShift;
        const int length = static_cast<int>(row.size());
        // Worked out per row, so rows of different length are each centred. With w = 1.35 and the
        // origin at 0, three characters lie at -1.35, 0 and 1.35, and two at -0.675 and 0.675.
        const float columnShift = length % 2 == 0 ? w / 2.f : 0.f;
        for (int k = 0; k < length; ++k) {
            auto it = palette.find(std::string(1, row[static_cast<size_t>(k)]));
            if (it == palette.end()) continue;
            const float x = origin.x - static_cast<float>(length / 2) * w + static_cast<float>(k) * w + columnShift;
            SpawnGroup(it->second, Vector3(x, y, 0.f));
        }
    }
}

void LevelBuilder::SpawnGroup(const std::shared_ptr<engine::Prefab>& prefab, const Vector3& position) {
    if (!prefab) return;
    engine::GameObject* piece = engine::Instantiate(prefab, Vector3::zero(), engine::Quaternion::identity());
    if (!piece) return;
    piece->transform()->SetParent(transform(), true);
    piece->setName(prefab->name());
    piece->transform()->setPosition(position);
    // The prefab's own local scale is restored after parenting, so the piece is sized by the
    // builder's scale on top of its own.
    if (engine::GameObject* asset = prefab->Template())
        piece->transform()->setLocalScale(asset->transform()->localScale());
    if (auto* group = piece->GetComponent<TraceGroup>()) {
        Groups.emplace_back(group);
        return;
    }
    engine::Debug::LogWarning(engine::StringUtil::Format(NoGroupWarning, prefab->name()));
}

void LevelBuilder::ApplyScale() {
    transform()->setLocalScale(Vector3(1, 1, 1) * (Scale * GameHelpers::GetCameraAspect()));
}

void LevelBuilder::ApplyOffset() { transform()->setLocalPosition(Vector3(Offset.x, Offset.y, 0.f)); }

bool LevelBuilder::get_AllDone() const {
    for (const auto& group : Groups)
        if (const TraceGroup* g = group.get(); g && !g->Done) return false;
    return true;
}

int LevelBuilder::get_FirstPendingIndex() const {
    for (size_t i = 0; i < Groups.size(); ++i)
        if (const TraceGroup* g = Groups[i].get(); g && !g->Done) return static_cast<int>(i);
    return -1;
}

// Destroyed groups are passed over but keep their place, so the indices of the others do not
// shift. The level select screen uses this index in the keys of saved colours.
int LevelBuilder::IndexOfGroup(int instanceId) const {
    for (size_t i = 0; i < Groups.size(); ++i)
        if (const TraceGroup* g = Groups[i].get(); g && g->GetInstanceID() == instanceId) return static_cast<int>(i);
    return -1;
}

} // namespace lh
