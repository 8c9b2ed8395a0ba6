/*
 * Indexes the entries by key so that Get can hand out the shared records; changes to entries take
 * effect at the next Build.
 */
#include "minigames/table_game/IdCatalog.h"

#include <string>

#include "platform/log/Debug.h"

namespace lh::table_game {

void IdCatalog::Build() {
    lookup_.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::shared_ptr<AiSettings>& entry = entries[i];
        if (!entry) {
            engine::Debug::LogError("IdCatalog: entry " + std::to_string(i) + " is empty; the rest are left out.");
            return;
        }
        // A repeated key keeps its earlier record: with keys 1, 2, 2, 3 the first two stay
        // available and 3 is never added.
        if (!lookup_.emplace(entry->key, entry).second) {
            engine::Debug::LogError("IdCatalog: the key " + std::to_string(static_cast<int32_t>(entry->key)) +
                                    " is repeated at entry " + std::to_string(i) + "; the rest are left out.");
            return;
        }
    }
}

std::shared_ptr<AiSettings> IdCatalog::Get(AiLevel key) const {
    auto it = lookup_.find(key);
    return it == lookup_.end() ? nullptr : it->second;
}

} // namespace lh::table_game
