// A renderer with its own mesh reference and bones, as far as headless code uses it.
#pragma once

#include <memory>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;
    bool skinnedMotionVectors = true;

    Bounds localBounds() const override { return sharedMesh ? sharedMesh->bounds() : Bounds{}; }
};

} // namespace engine
