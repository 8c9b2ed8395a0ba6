// Where one resource of the content catalog lives: its internal id (a scene path, a bundle
// address), the key it was found by, its type and the bundles it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ResourceType : int32_t { Scene = 0, Bundle = 1, Asset = 2, Catalog = 3 };

std::string_view ResourceTypeName(ResourceType type);

class ResourceLocation {
public:
    ResourceLocation(std::string internalId, std::string primaryKey, engine::ResourceType type)
        : internalId_(std::move(internalId)), primaryKey_(std::move(primaryKey)), type_(type) {}

    const std::string& InternalId() const { return internalId_; }
    const std::string& PrimaryKey() const { return primaryKey_; }
    engine::ResourceType ResourceType() const { return type_; }
    const std::vector<std::shared_ptr<const ResourceLocation>>& Dependencies() const { return dependencies_; }
    // The string form, as the engine's locations print: the internal id.
    const std::string& ToString() const { return internalId_; }

    // Bundles only: the cached file's name and the content hash of its bytes.
    const std::string& BundleFileName() const { return bundleFile_; }
    const std::string& BundleHash() const { return bundleHash_; }

public: // set while a catalog is read
    std::vector<std::shared_ptr<const ResourceLocation>> dependencies_;
    std::string bundleFile_;
    std::string bundleHash_;

private:
    std::string internalId_;
    std::string primaryKey_;
    engine::ResourceType type_;
};

} // namespace engine
