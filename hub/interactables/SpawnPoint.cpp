#include "hub/interactables/SpawnPoint.h"

#include <algorithm>

namespace lh {

void SpawnPoint::OnDisable() {
    // A point being destroyed already reads null through its handle: drop dead handles too.
    std::erase_if(All, [this](const engine::Ref<SpawnPoint>& p) { return !p || p.get() == this; });
}

} // namespace lh
