/*
 * Answers which shape of a figure may be traced and which one is shown. The order of Shapes is the
 * tracing order: get_FirstPendingIndex finds the first unfinished shape, ShowOnlyShape takes such
 * an index, and CanTrace checks the shapes ahead of a chosen one. Missing entries do not block
 * progress, yet they keep their place, so these indices are positions in Shapes.
 */
#include "minigames/tracing/TraceGroup.h"

#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "minigames/tracing/TracePath.h"
#include "minigames/tracing/TraceShape.h"

namespace lh {

void TraceGroup::Awake() {
    if (!Picture)
        if (engine::Transform* child = transform()->Find(PictureChildName)) Picture = child;
    if (!Animator) Animator = GetComponent<engine::Animator>();
}

int TraceGroup::get_FirstPendingIndex() const {
    for (size_t i = 0; i < Shapes.size(); ++i)
        if (const TraceShape* shape = Shapes[i].get(); shape && !shape->Done) return static_cast<int>(i);
    return -1;
}

int TraceGroup::IndexOf(const TraceShape* shape) const {
    if (!engine::IsAlive(shape)) return -1;
    const int id = shape->GetInstanceID();
    for (size_t i = 0; i < Shapes.size(); ++i)
        if (const TraceShape* entry = Shapes[i].get(); entry && entry->GetInstanceID() == id)
            return static_cast<int>(i);
    return -1;
}

bool TraceGroup::CanTrace(const TraceShape* shape) const {
    if (!Ordered) return true;
    if (!engine::IsAlive(shape)) return false;
    const int index = IndexOf(shape);
    // Index 0 has nothing before it, and -1 marks a shape outside the list; neither has to wait.
    if (index <= 0) return true;
    for (int i = 0; i < index; ++i)
        if (const TraceShape* before = Shapes[static_cast<size_t>(i)].get(); before && !before->Done) return false;
    return true;
}

void TraceGroup::ShowOnlyShape(int index) {
    for (size_t k = 0; k < Shapes.size(); ++k) {
        TraceShape* shape = Shapes[k].get();
        if (!shape) continue;
        TracePath* path = shape->Path.get();
        if (static_cast<int>(k) == index) {
            shape->Highlight(true);
            if (path) path->gameObject()->SetActive(true);
            continue;
        }
        shape->Highlight(false);
        // In an unordered group the path of an unfinished shape is left as it is, so a visible one
        // stays visible.
        if (path && (Ordered || shape->Done)) path->gameObject()->SetActive(false);
    }
}

LevelEntry* TraceGroup::get_Entry() const {
    LevelSet* set = LevelSet::get_Current();
    if (!set || LevelIndex < 0 || LevelIndex >= static_cast<int>(set->Levels.size())) return nullptr;
    // Points into the set's own list, so the pointer must not be kept across a change to that
    // list.
    return &set->Levels[static_cast<size_t>(LevelIndex)];
}

std::string TraceGroup::GetKeyPrefix(const engine::GameObject* go) {
    const engine::GameObject* named = go;
    if (PathGameVariantController* board = PathGameVariantController::Instance.get())
        if (LevelBuilder* builder = board->levelBuilder.get()) named = builder->gameObject();
    if (!engine::IsAlive(named)) return {};
    const std::string& name = named->name();
    // A name such as Cat-12 gives Cat; without a hyphen find returns npos and the whole name is
    // kept.
    return name.substr(0, name.find('-'));
}

} // namespace lh
