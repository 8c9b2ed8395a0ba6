#include "platform/runtime/FrameHooks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct Hook {
    int id;
    FramePhase phase;
    int order;
    // Shared, so a pass's snapshot copies a pointer, not each hook's captures.
    std::shared_ptr<const std::function<void()>> fn;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks; // reset by Runtime::Reset (FrameHooks::Clear)
    return hooks;
}
int nextHookId = 1; // outlives resets: a stale id never matches a new hook

} // namespace

int FrameHooks::Add(FramePhase phase, std::function<void()> fn, int order) {
    auto& hooks = Hooks();
    int id = nextHookId++;
    Hook h{id, phase, order, std::make_shared<const std::function<void()>>(std::move(fn))};
    auto pos =
        std::upper_bound(hooks.begin(), hooks.end(), h, [](const Hook& a, const Hook& b) { return a.order < b.order; });
    hooks.insert(pos, std::move(h));
    return id;
}

void FrameHooks::Remove(int id) {
    std::erase_if(Hooks(), [id](const Hook& h) { return h.id == id; });
}

bool FrameHooks::Contains(int id) {
    for (auto& h : Hooks())
        if (h.id == id) return true;
    return false;
}

void FrameHooks::Run(FramePhase phase) {
    // A snapshot: a hook may register or remove hooks (one removed now still runs this once).
    std::vector<std::shared_ptr<const std::function<void()>>> due;
    for (auto& h : Hooks())
        if (h.phase == phase) due.push_back(h.fn);
    for (auto& fn : due) (*fn)();
}

void FrameHooks::Clear() { Hooks().clear(); }

} // namespace engine
