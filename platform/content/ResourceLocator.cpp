// Reading our catalog file into locations.
#include "platform/content/ResourceLocator.h"

#include "platform/content/ContentHash.h"
#include "platform/content/ContentSystem.h"
#include "platform/json/JsonDocument.h"
#include "platform/log/Debug.h"
#include "platform/prefs/Files.h"

namespace engine {

// Turns the JSON text of a content catalog into a locator that answers lookups by key. FromJson
// reads the locator id, the placeholder defaults, the bundles and then the entries, in that order,
// because internal ids need the defaults and an entry may only name a bundle already read. AddKey
// fills the key list and the key map together, and both Locate overloads only read that map. The
// names returned here are also what ParseType compares the file's text with, so changing one
// changes which catalogs are accepted.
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

// The match is exact, including case. "Catalog" is not among the types tried, so an entry of that
// type gives nullopt and FromJson skips it.
std::optional<ResourceType> ParseType(const JsonElement& j) {
    if (!j.IsString()) return std::nullopt;
    std::string_view s = j.String();
    for (auto t : {ResourceType::Scene, ResourceType::Bundle, ResourceType::Asset})
        if (s == ResourceTypeName(t)) return t;
    return std::nullopt;
}

// A repeated key's last value wins, as everywhere.
std::string StringField(const JsonElement& obj, const char* name) {
    // A missing value and one that is not text both come back empty, so callers need only test for
    // empty.
    JsonElement v;
    return obj.Find(name, v) && v.IsString() ? std::string(v.String()) : std::string();
}

} // namespace

// Adding "A", "B" and "A" again leaves keys_ as A, B, with two locations under "A"; try_emplace
// reports whether the key is new.
void ResourceLocator::AddKey(const std::string& key, std::shared_ptr<const ResourceLocation> location) {
    auto [it, added] = byKey_.try_emplace(key);
    if (added) keys_.push_back(key);
    it->second.push_back(std::move(location));
}

std::shared_ptr<ResourceLocator> ResourceLocator::FromJson(std::string_view text, std::string defaultLocatorId,
                                                           std::string& error) {
    JsonDocument doc;
    std::string parseError;
    if (!doc.Parse(text, parseError) || !doc.Root().IsObject()) {
        error = "not a JSON object";
        return nullptr;
    }
    JsonElement root = doc.Root();
    auto locator = std::make_shared<ResourceLocator>();
    locator->locatorId_ = StringField(root, "locatorId");
    if (locator->locatorId_.empty()) locator->locatorId_ = std::move(defaultLocatorId);

    std::map<std::string, std::string, std::less<>> defaults;
    if (JsonElement p; root.Find("properties", p) && p.IsObject()) {
        // A repeated name counts with its last value only, even when that one is not text.
        std::map<std::string_view, JsonElement, std::less<>> last;
        for (auto member : p.Object()) last[member.key] = JsonElement(member.value);
        for (const auto& [name, value] : last)
            if (value.IsString()) defaults[std::string(name)] = value.String();
    }

    std::map<std::string, std::shared_ptr<const ResourceLocation>, std::less<>> bundles;
    // The map sorts by name, so the file's order is kept here for the AddKey calls at the end.
    std::vector<std::string> bundleOrder;
    if (JsonElement b; root.Find("bundles", b) && b.IsArray()) {
        for (simdjson::dom::element raw : b.Array()) {
            JsonElement item(raw);
            if (!item.IsObject()) continue;
            std::string name = StringField(item, "name");
            std::string file = StringField(item, "file");
            std::string hash = StringField(item, "hash");
            std::string id = StringField(item, "internalId");
            // Comparing the file with its own last path part refuses directories: "a/b.bundle"
            // reduces to "b.bundle", which differs, so the bundle is skipped.
            if (name.empty() || id.empty() || file.empty() || Path::GetFileName(file) != file ||
                !ContentHash::IsWellFormed(hash)) {
                Debug::LogWarning("Content catalog: skipped a bundle without a name, address, plain file name or "
                                  "16-digit hash ('" +
                                  name + "')");
                continue;
            }
            auto loc = std::make_shared<ResourceLocation>(ContentSystem::EvaluateString(id, defaults), name,
                                                          ResourceType::Bundle);
            loc->bundleFile_ = file;
            loc->bundleHash_ = hash;
            // A repeated name keeps its first place in the order but takes the later bundle.
            // Entries are read after this loop, so they see only that last one.
            if (!bundles.count(name)) bundleOrder.push_back(name);
            bundles[name] = loc;
        }
    }

    if (JsonElement e; root.Find("entries", e) && e.IsArray()) {
        for (simdjson::dom::element raw : e.Array()) {
            JsonElement item(raw);
            if (!item.IsObject()) continue;
            std::string id = StringField(item, "internalId");
            JsonElement typeValue, keys;
            auto type = item.Find("type", typeValue) ? ParseType(typeValue) : std::nullopt;
            if (id.empty() || !type || !item.Find("keys", keys) || !keys.IsArray() || keys.Array().size() == 0) {
                Debug::LogWarning("Content catalog: skipped an entry without keys, type or internal id ('" + id + "')");
                continue;
            }
            // The first key becomes the primary key. If it is not text the primary key stays
            // empty, though the later text keys still find the location.
            JsonElement front(*keys.Array().begin());
            std::string firstKey = front.IsString() ? std::string(front.String()) : std::string();
            auto loc = std::make_shared<ResourceLocation>(ContentSystem::EvaluateString(id, defaults), firstKey, *type);
            std::string bundle = StringField(item, "bundle");
            // An entry without a bundle simply has no dependencies. One naming an unlisted bundle
            // is dropped before any of its keys are added, so no key leads to it.
            if (!bundle.empty()) {
                auto found = bundles.find(bundle);
                if (found == bundles.end()) {
                    Debug::LogWarning("Content catalog: skipped '" + id + "', its bundle '" + bundle +
                                      "' is not listed");
                    continue;
                }
                loc->dependencies_.push_back(found->second);
            }
            // All the keys share one location object; empty keys and keys that are not text are
            // passed over.
            for (simdjson::dom::element k : keys.Array()) {
                JsonElement key(k);
                if (key.IsString() && !key.String().empty()) locator->AddKey(std::string(key.String()), loc);
            }
        }
    }
    // Running last puts bundle names after the entry keys in Keys(). A bundle named like an
    // entry's key joins that key's list, where the type tells them apart.
    for (const std::string& name : bundleOrder) locator->AddKey(name, bundles[name]);
    return locator;
}

bool ResourceLocator::Locate(std::string_view key, ResourceType type, Locations& out) const {
    // Cleared before the search, so a failed lookup never leaves earlier results in `out`.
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
