/*
 * Keeps assets in one list of paths and shared pointers, scanned in registration order by path,
 * folder or asset. Path and folder lookups skip destroyed assets, though their entries stay
 * listed.
 */
#include "platform/object/Resources.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {
struct Entry {
    std::string path;
    std::shared_ptr<Object> asset;
};
// Built on first use, so a static initializer elsewhere can register assets whatever the
// initialization order.
std::vector<Entry>& Table() {
    static std::vector<Entry> t;
    return t;
}
const ResetWithRuntime tableReset{[] { Table().clear(); }};
int unloadRequests = 0;
const ResetWithRuntime unloadRequestsReset{unloadRequests};
} // namespace

void Resources::UnloadUnusedAssets() { ++unloadRequests; }
int Resources::UnloadUnusedAssetsCount() { return unloadRequests; }

void Resources::Register(std::string path, std::shared_ptr<Object> asset) {
    auto& t = Table();
    for (auto& e : t) {
        if (e.path == path) {
            // Registering a path again replaces its asset in place, so paths stay unique.
            e.asset = std::move(asset);
            return;
        }
    }
    t.push_back({std::move(path), std::move(asset)});
}

void Resources::Unregister(std::string_view path) {
    std::erase_if(Table(), [&](const Entry& e) { return e.path == path; });
}

void Resources::Clear() { Table().clear(); }

std::shared_ptr<Object> Resources::Find(std::string_view path) {
    for (auto& e : Table())
        if (e.path == path && e.asset && e.asset->IsAlive()) return e.asset;
    return nullptr;
}

std::string Resources::PathOf(const Object& asset) {
    for (auto& e : Table())
        if (e.asset.get() == &asset) return e.path;
    return {};
}

std::vector<std::shared_ptr<Object>> Resources::FindAll(std::string_view folder) {
    std::string prefix(folder);
    // The slash keeps the match to whole folder names: "ui" becomes "ui/", which matches "ui/icon"
    // but not "uikit/icon". An empty folder matches every path.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::shared_ptr<Object>> out;
    for (auto& e : Table())
        if ((prefix.empty() || e.path.compare(0, prefix.size(), prefix) == 0) && e.asset && e.asset->IsAlive())
            out.push_back(e.asset);
    return out;
}

} // namespace engine
