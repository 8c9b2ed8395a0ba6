// The scene-wide render values, empty again at every runtime reset.
#include "platform/render/RenderSettings.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

namespace {
std::shared_ptr<Material> skyboxMaterial;
const ResetWithRuntime skyboxReset{[] { skyboxMaterial.reset(); }};
} // namespace

std::shared_ptr<Material> RenderSettings::skybox() { return skyboxMaterial; }
void RenderSettings::setSkybox(std::shared_ptr<Material> material) { skyboxMaterial = std::move(material); }

} // namespace engine
