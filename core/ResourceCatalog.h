// The hub's prefabs from one resources folder, by name.
#pragma once

#include "platform/log/Debug.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lh {

class ResourceCatalog {
public:
    static constexpr std::string_view ResourceCatalogPath = "Hub";
    static constexpr std::string_view ResourceMissingPrefix = "No hub resource named ";
    static constexpr std::string_view DuplicateResourcePrefix = "A second hub resource has the name ";

    std::string Path;
    std::map<std::string, std::shared_ptr<engine::Prefab>, std::less<>> Items;

    explicit ResourceCatalog(std::string_view path = ResourceCatalogPath) : Path(path) {
        for (auto& asset : engine::Resources::LoadAll<engine::Prefab>(Path)) {
            // A malformed folder must not stop the hub root: the first of a name is kept.
            if (!Items.emplace(asset->name(), asset).second)
                engine::Debug::LogError(std::string(DuplicateResourcePrefix) + asset->name());
        }
    }

    std::shared_ptr<engine::Prefab> Get(std::string_view name) const {
        auto it = Items.find(name);
        if (it != Items.end()) return it->second;
        engine::Debug::LogError(std::string(ResourceMissingPrefix) + std::string(name));
        return nullptr;
    }
};

} // namespace lh
