// Scene-wide render settings: the skybox material the cameras clear to.
#pragma once

#include <memory>

#include "platform/render/Material.h"

namespace engine {

class RenderSettings {
public:
    // None until a scene sets one; forgotten at every runtime reset.
    static std::shared_ptr<Material> skybox();
    static void setSkybox(std::shared_ptr<Material> material);
};

} // namespace engine
