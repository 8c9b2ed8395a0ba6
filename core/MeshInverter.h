// Turns its object's mesh inside out (the whole index list reversed) and rebuilds the mesh
// collider from it, so the inside becomes the solid side.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class MeshInverter : public engine::MonoBehaviour {
public:
    void Start() override;
};

} // namespace lh
