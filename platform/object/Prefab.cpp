/*
 * Turns a prefab's builder into objects in two ways: a new clone that wakes before it is returned,
 * or one cached, inactive template kept outside the scenes. Both hold a batch open during the
 * build, so no component wakes before the tree is complete.
 */
#include "platform/object/Prefab.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
GameObject* Build(const Prefab* prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!engine::IsAlive(prefab)) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    detail::BeginBatch();
    GameObject* root = GameObject::Create(prefab->name() + "(Clone)");
    if (parent) root->transform()->SetParent(parent, false);
    try {
        prefab->Build(*root);
    } catch (...) { Debug::LogException(std::current_exception()); }
    // Set while the batch is open, so Awake already sees the requested pose.
    if (position) root->transform()->setPosition(*position);
    if (rotation) root->transform()->setRotation(*rotation);
    detail::EndBatch();
    return root->IsAlive() ? root : nullptr;
}
} // namespace

GameObject* Prefab::Template() const {
    if (GameObject* built = template_.get()) return built;
    detail::BeginBatch();
    GameObject* root = GameObject::Create(name());
    // Inactive before the build and after it, so the batch's end wakes nothing of it.
    root->SetActive(false);
    try {
        Build(*root);
    } catch (...) { Debug::LogException(std::current_exception()); }
    root->SetActive(false);
    detail::RuntimeAccess::LeaveScenes(root);
    detail::EndBatch();
    template_ = root->IsAlive() ? root : nullptr;
    return template_.get();
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent, bool) {
    return Build(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Build(prefab, parent, &position, &rotation);
}

} // namespace engine
