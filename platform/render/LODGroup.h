// The engine's level-of-detail component: levels with a screen-relative transition height and the
// renderers each shows. Headless nothing is drawn, so no level is ever chosen; the set-up is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace engine {

// The engine's numbers.
enum class LODFadeMode : int32_t { None = 0, CrossFade = 1, SpeedTree = 2 };

struct LOD {
    float screenRelativeTransitionHeight = 0.f;
    float fadeTransitionWidth = 0.f;
    std::vector<Ref<Renderer>> renderers;
};

class LODGroup : public Behaviour {
public:
    LODFadeMode fadeMode = LODFadeMode::None;
    bool animateCrossFading = false;

    // Heights should fall from level to level; one that does not logs a warning and is kept.
    void SetLODs(std::vector<LOD> lods);
    const std::vector<LOD>& GetLODs() const { return lods_; }
    int lodCount() const { return static_cast<int>(lods_.size()); }

    // The box around every level's live renderers: its centre (local) and its largest side.
    void RecalculateBounds();
    Vector3 localReferencePoint() const { return localReferencePoint_; }
    float size() const { return size_; }

private:
    std::vector<LOD> lods_;
    Vector3 localReferencePoint_{0, 0, 0};
    float size_ = 1.f;
};

} // namespace engine
