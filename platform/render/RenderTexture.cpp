/*
 * Builds a render target around its own CPU colour buffer and keeps one process-wide active
 * target. The constructor turns Default into ARGB32, so format() reports the concrete format even
 * when the caller left the argument out.
 */
#include "platform/render/RenderTexture.h"

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {
Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}
const ResetWithRuntime activeReset{Active()};
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("RenderTexture"), colorBuffer_(std::make_unique<Texture2D>(width, height, TextureFormat::ARGB32)),
      depth_(depth), format_(format == RenderTextureFormat::Default ? RenderTextureFormat::ARGB32 : format) {}

RenderTexture* RenderTexture::active() { return Active().get(); }
void RenderTexture::setActive(RenderTexture* texture) { Active() = texture; }

} // namespace engine
