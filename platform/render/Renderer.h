// Base of the components that draw something: enabled switch, world bounds and the material list,
// where `material` hands out the renderer's own copy and `sharedMaterial` the asset itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/object/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderingModes.h"

namespace engine {

class Renderer : public Behaviour {
public:
    // Seen by an enabled camera whose culling mask holds the layer, in the last Render phase
    // (platform/render/RendererVisibility.h); never while disabled or inactive.
    bool isVisible() const;
    // The local bounds carried to world space (the box around the transformed corners).
    virtual Bounds bounds() const;
    virtual Bounds localBounds() const { return Bounds{}; }

    // The first slot. Reading `material` copies the shared one into an instance owned by this
    // renderer, once; from then on `sharedMaterial` reads that instance too, as in the engine.
    // Null, with a warning, when the first slot is empty.
    std::shared_ptr<Material> material();
    // Used as given, never copied (it counts as this renderer's own).
    void setMaterial(std::shared_ptr<Material> m);
    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // Every slot, instanced as `material` does.
    std::vector<std::shared_ptr<Material>> materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> list);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> list);

    int sortingOrder = 0;
    int sortingLayerID = 0;
    bool receiveShadows = true;
    // Skips drawing while the renderer stays enabled (nothing is drawn headless either way).
    bool forceRenderingOff = false;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    MotionVectorGenerationMode motionVectorGenerationMode = MotionVectorGenerationMode::Object;
    bool allowOcclusionWhenDynamic = true;

private:
    friend class RendererVisibility;
    std::shared_ptr<Material> Instance(size_t slot);

    bool seen_ = false;
    bool watched_ = false;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
};

} // namespace engine
