// Handing cells out and taking them back.
#include "lessons/CellPool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/object/GameObject.h"

namespace lh {

IRecyclingCell* CellPool::Get() {
    IRecyclingCell* cell = nullptr;
    // A cell destroyed while it lay in the pool reads as null and is dropped; the search ends at a
    // live cell or an empty list.
    while (!Free.empty() && !cell) {
        cell = Free.back().get();
        Free.pop_back();
    }
    if (!cell) {
        engine::GameObject* clone = engine::Instantiate(Prototype.get(), transform());
        cell = clone ? clone->GetComponent<IRecyclingCell>() : nullptr;
        if (!cell) {
            // The clone is destroyed before the throw, otherwise it would stay behind under the
            // pool.
            if (clone) engine::Object::Destroy(clone);
            throw std::logic_error(std::string(MissingCellMessage));
        }
        ++made_;
    }
    cell->GetTransform()->SetParent(Content.get(), false);
    auto same = [cell](const engine::Ref<IRecyclingCell>& r) { return r.get() == cell; };
    if (std::none_of(Active.begin(), Active.end(), same)) Active.emplace_back(cell);
    return cell;
}

void CellPool::Return(IRecyclingCell* cell) {
    if (!cell) return;
    auto same = [cell](const engine::Ref<IRecyclingCell>& r) { return r.get() == cell; };
    if (auto it = std::find_if(Active.begin(), Active.end(), same); it != Active.end()) Active.erase(it);
    // A second return of the same cell stops here. Listed twice in Free, it could be handed out
    // for two indices at once.
    if (std::any_of(Free.begin(), Free.end(), same)) return;
    cell->GetTransform()->SetParent(transform(), false);
    Free.emplace_back(cell);
}

void CellPool::ReturnAll() {
    while (!Active.empty()) {
        // Return ignores null, so a destroyed cell has to be popped here or the loop would never
        // end. For a live one, Return itself shortens Active.
        IRecyclingCell* cell = Active.back().get();
        if (!cell) {
            Active.pop_back(); // destroyed by someone else
            continue;
        }
        Return(cell);
    }
}

} // namespace lh
