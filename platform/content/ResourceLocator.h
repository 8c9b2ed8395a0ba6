// A loaded content catalog: keys in catalog order and the locations of each key by type.
//
// The catalog file (JSON, ours):
//   {
//     "locatorId": "lessons",                                   optional; default: the catalog's address
//     "properties": { "RemoteRoot": "https://cdn.example/c" },  defaults for {Name} placeholders
//     "bundles": [ { "name": "math", "file": "math_<hash>.bundle", "hash": "<16 hex digits>",
//                    "internalId": "{RemoteRoot}/bundles/math_<hash>.bundle" } ],
//     "entries": [ { "keys": ["Counting", "lesson-17"], "type": "Scene",
//                    "internalId": "Assets/Content/Math/Counting.scene", "bundle": "math" } ]
//   }
// "{Name}" in an internal id is replaced when the catalog is read: by the runtime property of that
// name (ContentSystem::SetRuntimeProperty), else by the catalog's own "properties", else kept.
// Each bundle is also found by its name with type Bundle. Bad entries are skipped with a warning.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ResourceLocation.h"

namespace engine {

class ResourceLocator {
public:
    using Locations = std::vector<std::shared_ptr<const ResourceLocation>>;

    // Null and `error` set when the text is not a catalog.
    static std::shared_ptr<ResourceLocator> FromJson(std::string_view text, std::string defaultLocatorId,
                                                     std::string& error);

    const std::string& LocatorId() const { return locatorId_; }
    // Every key once, in the order the catalog names them (entries first, then bundle names).
    const std::vector<std::string>& Keys() const { return keys_; }
    // The locations of `key` with that type, in catalog order; false when there are none.
    bool Locate(std::string_view key, ResourceType type, Locations& out) const;
    // Of any type.
    bool Locate(std::string_view key, Locations& out) const;

private:
    void AddKey(const std::string& key, std::shared_ptr<const ResourceLocation> location);

    std::string locatorId_;
    std::vector<std::string> keys_;
    std::map<std::string, Locations, std::less<>> byKey_;
};

} // namespace engine
