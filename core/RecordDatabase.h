// The per-environment table from the built-in resources: by key, the web service root and the
// environment's badge image.
#pragma once

#include "platform/log/Debug.h"
#include "platform/object/Resources.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// The engine's UI model has no sprite type yet; any image asset stands in for one.
using SpriteAsset = engine::Object;

struct RecordEntry {
    // The first four are carried in the asset and read by nothing.
    std::string Title;
    std::string Description;
    std::string Category;
    int Order = 0;
    std::string Key;
    std::string Text;
    std::shared_ptr<SpriteAsset> Sprite;
};

class RecordDatabase : public engine::ScriptableObject {
public:
    static constexpr std::string_view RecordDatabasePath = "Config/Environments";
    static constexpr std::string_view RecordDatabaseMissingLog = "The environment table is missing from the resources.";

    using engine::ScriptableObject::ScriptableObject;

    std::vector<RecordEntry> Entries;

    // The cached asset, loaded on first use; none (and the error logged) when it is missing.
    static std::shared_ptr<RecordDatabase> Load() {
        if (!cached_) cached_ = engine::Resources::Load<RecordDatabase>(RecordDatabasePath);
        if (!cached_) engine::Debug::LogError(RecordDatabaseMissingLog);
        return cached_;
    }
    // Forgets the cached asset, so the next use loads it again (the player's settings replace it).
    static void ClearCache() { cached_ = nullptr; }

    static const RecordEntry* Find(std::string_view key) {
        auto db = Load();
        if (!db) return nullptr;
        for (const auto& entry : db->Entries)
            if (entry.Key == key) return &entry;
        return nullptr;
    }
    static std::string GetText(std::string_view key) {
        const RecordEntry* entry = Find(key);
        return entry ? entry->Text : std::string();
    }
    static std::shared_ptr<SpriteAsset> GetSprite(std::string_view key) {
        const RecordEntry* entry = Find(key);
        return entry ? entry->Sprite : nullptr;
    }

private:
    static inline std::shared_ptr<RecordDatabase> cached_;
    static inline engine::ResetWithRuntime cacheReset_{cached_};
};

} // namespace lh
