// One look-up of an object's parts by child index.
#include "exercises/IndexedChildCache.h"

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"

namespace lh {

void IndexedChildCache::Awake() {
    engine::Transform* own = transform();
    if (own->childCount() < 3) engine::Debug::LogWarning(TooFewChildrenLog);
    if (own->childCount() > 0) FirstChildPart = own->GetChild(0)->GetComponentInChildren<engine::Image>(true);
    if (own->childCount() > 2) ThirdChild = own->GetChild(2);
    Part = GetComponentInChildren<engine::Animator>(true);
}

} // namespace lh
