// The list of raycasters in use.
#include "platform/ui/BaseRaycaster.h"

#include <algorithm>

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

namespace {
// Keeps the enabled raycasters in one shared list that OnEnable adds to and OnDisable removes
// from, and hands out the active ones as raw pointers.
std::vector<Ref<BaseRaycaster>>& Raycasters() {
    static std::vector<Ref<BaseRaycaster>> list;
    return list;
}
const ResetWithRuntime listReset{[] { Raycasters().clear(); }};
} // namespace

std::vector<BaseRaycaster*> BaseRaycaster::GetRaycasters() {
    auto& list = Raycasters();
    // Dead references go first, so the loop below can dereference each entry.
    std::erase_if(list, [](const Ref<BaseRaycaster>& r) { return !r; });
    std::vector<BaseRaycaster*> out;
    for (auto& r : list)
        if (r->IsActive()) out.push_back(r.get());
    return out;
}

void BaseRaycaster::OnEnable() {
    auto& list = Raycasters();
    // A second entry would report the same hits twice.
    if (std::find(list.begin(), list.end(), Ref<BaseRaycaster>(this)) == list.end()) list.emplace_back(this);
}

void BaseRaycaster::OnDisable() {
    std::erase_if(Raycasters(), [this](const Ref<BaseRaycaster>& r) { return !r || r.get() == this; });
}

} // namespace engine
