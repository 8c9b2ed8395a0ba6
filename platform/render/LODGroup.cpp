/*
 * Stores the levels and derives one box from their renderers. SetLODs leaves the bounds alone, so
 * the reference point and size stay as they were until RecalculateBounds is called.
 */
#include "platform/render/LODGroup.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"
#include "platform/object/Transform.h"

namespace engine {

void LODGroup::SetLODs(std::vector<LOD> lods) {
    for (size_t i = 1; i < lods.size(); ++i)
        if (lods[i].screenRelativeTransitionHeight >= lods[i - 1].screenRelativeTransitionHeight)
            Debug::LogWarning("LODGroup " + name() + ": level " + std::to_string(i) +
                              " is not below the level before it");
    lods_ = std::move(lods);
}

void LODGroup::RecalculateBounds() {
    bool any = false;
    Bounds box;
    for (const LOD& lod : lods_)
        for (const auto& r : lod.renderers) {
            if (!r) continue;
            // The first box is taken as it is, so the default box never counts towards the result.
            if (any) box.Encapsulate(r->bounds());
            else box = r->bounds(), any = true;
        }
    // With no live renderer the previous values stay.
    if (!any) return;
    localReferencePoint_ = transform()->InverseTransformPoint(box.center);
    const Vector3 s = box.size();
    size_ = std::max({s.x, s.y, s.z});
}

} // namespace engine
