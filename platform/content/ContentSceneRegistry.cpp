// Content scene builders by name.
#include "platform/content/ContentSceneRegistry.h"

#include <map>

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

namespace {
// A function-local static is built on first use, so registering during another file's static
// initialisation works. The transparent comparator lets Find search by string_view without making
// a string.
std::map<std::string, ContentSceneBuilder, std::less<>>& Builders() {
    static std::map<std::string, ContentSceneBuilder, std::less<>> builders;
    return builders;
}
const ResetWithRuntime buildersReset{[] { Builders().clear(); }};
} // namespace

void ContentSceneRegistry::Register(std::string sceneName, ContentSceneBuilder builder) {
    Builders()[std::move(sceneName)] = std::move(builder);
}

ContentSceneBuilder ContentSceneRegistry::Find(std::string_view sceneName) {
    auto it = Builders().find(sceneName);
    // The empty function tests false, which LoadSceneAsync takes as "no builder".
    return it == Builders().end() ? ContentSceneBuilder() : it->second;
}

void ContentSceneRegistry::Clear() { Builders().clear(); }

} // namespace engine
