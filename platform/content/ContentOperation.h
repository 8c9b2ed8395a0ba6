// Handles of the content system's operations: a status once done (Succeeded or Failed, with the
// error), a release count, and the result. They can be awaited by coroutines; completion always
// arrives from the frame loop, never inside the call that started the operation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/AsyncOperation.h"
#include "platform/scene/Scene.h"

namespace engine {

class ResourceLocator;
class ContentSystem;

enum class AsyncOperationStatus : int32_t { None = 0, Succeeded = 1, Failed = 2 };

class ContentOperation : public AsyncOperation {
public:
    AsyncOperationStatus status() const { return status_; }
    // Why it failed; empty otherwise.
    const std::string& error() const { return error_; }
    // False once released.
    bool IsValid() const { return releaseCount_ == 0; }
    int releaseCount() const { return releaseCount_; }

public: // content system bookkeeping; system code never calls these
    void Succeed() {
        if (isDone()) return;
        status_ = AsyncOperationStatus::Succeeded;
        Complete();
    }
    void Fail(std::string error) {
        if (isDone()) return;
        status_ = AsyncOperationStatus::Failed;
        error_ = std::move(error);
        Complete();
    }

private:
    friend class ContentSystem;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    std::string error_;
    int releaseCount_ = 0;
};

class CatalogLoadOperation : public ContentOperation {
public:
    // The loaded catalog; null unless succeeded.
    const std::shared_ptr<ResourceLocator>& Result() const { return locator_; }

public: // content system bookkeeping
    std::shared_ptr<ResourceLocator> locator_;
};

// A content scene, loaded or waiting for its activation.
class SceneInstance {
public:
    // Valid once the scene has been built (after activation).
    Scene scene() const { return Scene(handle_ ? *handle_ : 0); }
    // Lets a scene loaded without activation finish; the operation of that last step.
    // Null until the bundle is in and the scene queued, and for a load that failed before that.
    std::shared_ptr<AsyncOperation> ActivateAsync() const {
        if (sceneOperation_) sceneOperation_->allowSceneActivation = true;
        return sceneOperation_;
    }

public: // content system bookkeeping
    std::shared_ptr<int> handle_;
    std::shared_ptr<AsyncOperation> sceneOperation_;
};

class SceneLoadOperation : public ContentOperation {
public:
    const SceneInstance& Result() const { return instance_; }
    const std::string& sceneName() const { return sceneName_; }

public: // content system bookkeeping
    SceneInstance instance_;
    std::string sceneName_;
};

} // namespace engine
