// Reading our catalog file into locations.
#include "platform/content/ResourceLocator.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentHash.h"
#include "platform/content/ContentSystem.h"
#include "platform/log/Debug.h"
#include "platform/prefs/Files.h"

namespace engine {

std::string_view ResourceTypeName(ResourceType type) {
    switch (type) {
    case ResourceType::Scene: return "Scene";
    case ResourceType::Bundle: return "Bundle";
    case ResourceType::Asset: return "Asset";
    case ResourceType::Catalog: return "Catalog";
    }
    return "Unknown";
}

namespace {

using nlohmann::json;

std::optional<ResourceType> ParseType(const json& j) {
    if (!j.is_string()) return std::nullopt;
    const auto& s = j.get_ref<const std::string&>();
    for (auto t : {ResourceType::Scene, ResourceType::Bundle, ResourceType::Asset})
        if (s == ResourceTypeName(t)) return t;
    return std::nullopt;
}

std::string StringField(const json& obj, const char* name) {
    auto it = obj.find(name);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

void ResourceLocator::AddKey(const std::string& key, std::shared_ptr<const ResourceLocation> location) {
    auto [it, added] = byKey_.try_emplace(key);
    if (added) keys_.push_back(key);
    it->second.push_back(std::move(location));
}

std::shared_ptr<ResourceLocator> ResourceLocator::FromJson(std::string_view text, std::string defaultLocatorId,
                                                           std::string& error) {
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto locator = std::make_shared<ResourceLocator>();
    locator->locatorId_ = StringField(root, "locatorId");
    if (locator->locatorId_.empty()) locator->locatorId_ = std::move(defaultLocatorId);

    std::map<std::string, std::string, std::less<>> defaults;
    if (auto p = root.find("properties"); p != root.end() && p->is_object())
        for (auto& [name, value] : p->items())
            if (value.is_string()) defaults[name] = value.get<std::string>();

    std::map<std::string, std::shared_ptr<const ResourceLocation>, std::less<>> bundles;
    std::vector<std::string> bundleOrder;
    if (auto b = root.find("bundles"); b != root.end() && b->is_array()) {
        for (const json& item : *b) {
            if (!item.is_object()) continue;
            std::string name = StringField(item, "name");
            std::string file = StringField(item, "file");
            std::string hash = StringField(item, "hash");
            std::string id = StringField(item, "internalId");
            if (name.empty() || id.empty() || file.empty() || Path::GetFileName(file) != file ||
                !ContentHash::IsWellFormed(hash)) {
                Debug::LogWarning("Content catalog: skipped a bundle without a name, address, plain file name or "
                                  "16-digit hash ('" + name + "')");
                continue;
            }
            auto loc = std::make_shared<ResourceLocation>(ContentSystem::EvaluateString(id, defaults), name,
                                                          ResourceType::Bundle);
            loc->bundleFile_ = file;
            loc->bundleHash_ = hash;
            if (!bundles.count(name)) bundleOrder.push_back(name);
            bundles[name] = loc;
        }
    }

    if (auto e = root.find("entries"); e != root.end() && e->is_array()) {
        for (const json& item : *e) {
            if (!item.is_object()) continue;
            std::string id = StringField(item, "internalId");
            auto type = item.contains("type") ? ParseType(item["type"]) : std::nullopt;
            auto keys = item.find("keys");
            if (id.empty() || !type || keys == item.end() || !keys->is_array() || keys->empty()) {
                Debug::LogWarning("Content catalog: skipped an entry without keys, type or internal id ('" + id + "')");
                continue;
            }
            std::string firstKey = keys->front().is_string() ? keys->front().get<std::string>() : std::string();
            auto loc = std::make_shared<ResourceLocation>(ContentSystem::EvaluateString(id, defaults), firstKey, *type);
            std::string bundle = StringField(item, "bundle");
            if (!bundle.empty()) {
                auto found = bundles.find(bundle);
                if (found == bundles.end()) {
                    Debug::LogWarning("Content catalog: skipped '" + id + "', its bundle '" + bundle + "' is not listed");
                    continue;
                }
                loc->dependencies_.push_back(found->second);
            }
            for (const json& k : *keys)
                if (k.is_string() && !k.get_ref<const std::string&>().empty()) locator->AddKey(k.get<std::string>(), loc);
        }
    }
    for (const std::string& name : bundleOrder) locator->AddKey(name, bundles[name]);
    return locator;
}

bool ResourceLocator::Locate(std::string_view key, ResourceType type, Locations& out) const {
    out.clear();
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return false;
    for (auto& loc : it->second)
        if (loc->ResourceType() == type) out.push_back(loc);
    return !out.empty();
}

bool ResourceLocator::Locate(std::string_view key, Locations& out) const {
    out.clear();
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return false;
    out = it->second;
    return !out.empty();
}

} // namespace engine
