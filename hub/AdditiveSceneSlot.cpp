// Loading and unloading the slot's content scene through the content system.
#include "hub/AdditiveSceneSlot.h"

#include "platform/content/ContentSystem.h"
#include "platform/log/Debug.h"

namespace lh {

engine::Coroutine AdditiveSceneSlot::LoadRoutine(std::string key) {
    // The routine may run on another behaviour's clock: the slot may be gone when it resumes.
    engine::Ref<AdditiveSceneSlot> self(this);
    std::shared_ptr<engine::SceneLoadOperation> op =
        engine::ContentSystem::LoadSceneAsync(key, engine::LoadSceneMode::Additive, true, LoadPriority);
    co_await op;
    if (!self) co_return;
    if (op->status() != engine::AsyncOperationStatus::Succeeded) {
        engine::Debug::LogError(std::string(LoadFailedMessage) + key + " (" + op->error() + ")");
        co_return;
    }
    scene_ = std::move(op);
}

engine::Coroutine AdditiveSceneSlot::UnloadRoutine() {
    engine::Ref<AdditiveSceneSlot> self(this);
    if (!scene_) {
        engine::Debug::LogWarning(NothingToUnloadMessage);
    } else {
        std::shared_ptr<engine::ContentOperation> op = engine::ContentSystem::UnloadSceneAsync(scene_, true);
        co_await op;
        if (!self) co_return;
        if (op->status() != engine::AsyncOperationStatus::Succeeded)
            engine::Debug::LogError(std::string(UnloadFailedMessage) + op->error());
        scene_ = nullptr; // a handle whose unload ran, or failed, is no use for another
    }
    co_await engine::WaitForSeconds{SettleSeconds};
}

} // namespace lh
