// Something that finishes later (a scene load, a web transfer). Coroutines can co_await it:
// they resume in the coroutine pass of the first frame in which it reports done.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    int priority = 0;
    bool allowSceneActivation = true;

    // Called once, when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> fn) {
        if (done_) {
            fn(*this);
            return;
        }
        completed_.push_back(std::move(fn));
    }

protected:
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        if (done_) return;
        done_ = true;
        progress_ = 1.f;
        auto callbacks = std::move(completed_);
        completed_.clear();
        for (auto& fn : callbacks) fn(*this);
    }

private:
    bool done_ = false;
    float progress_ = 0.f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

} // namespace engine
