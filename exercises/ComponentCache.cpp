// One look-up of an object's parts.
#include "exercises/ComponentCache.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void ComponentCache::Awake() {
    Child = GetComponentInChildren<engine::Animator>(true);
    Own = GetComponent<engine::Image>();
    NamedChild = transform()->Find(CacheChildPath);
    if (!NamedChild) engine::Debug::LogWarning(NoNamedChildLog);
}

} // namespace lh
