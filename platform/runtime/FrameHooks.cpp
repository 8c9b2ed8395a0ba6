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

// While a phase runs, the functions of hooks removed meanwhile wait here, so the pass's snapshot
// can hold plain pointers (no count kept on each hook's block for every pass).
int runDepth = 0; // outlives resets: counts the passes running now, each of which undoes its count
std::vector<std::shared_ptr<const std::function<void()>>>& Retired() {
    // outlives resets: emptied whenever the outermost pass ends
    static std::vector<std::shared_ptr<const std::function<void()>>> retired;
    return retired;
}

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
    std::erase_if(Hooks(), [id](Hook& h) {
        if (h.id != id) return false;
        if (runDepth > 0) Retired().push_back(std::move(h.fn));
        return true;
    });
}

bool FrameHooks::Contains(int id) {
    for (auto& h : Hooks())
        if (h.id == id) return true;
    return false;
}

void FrameHooks::Run(FramePhase phase) {
    // A snapshot: a hook may register or remove hooks (one removed now still runs this once).
    std::vector<const std::function<void()>*> due;
    for (auto& h : Hooks())
        if (h.phase == phase) due.push_back(h.fn.get());
    struct Depth {
        Depth() { ++runDepth; }
        ~Depth() {
            if (--runDepth > 0) return;
            const auto gone = std::move(Retired()); // freed after the list is empty again
            Retired().clear();
        }
    } depth;
    for (const auto* fn : due) (*fn)();
}

void FrameHooks::Clear() {
    auto& hooks = Hooks();
    if (runDepth > 0)
        for (auto& h : hooks) Retired().push_back(std::move(h.fn));
    hooks.clear();
}

} // namespace engine
