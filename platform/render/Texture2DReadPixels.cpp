// Read-back from the active render texture into a CPU texture.
#include "platform/log/Debug.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#include <cmath>

namespace engine {

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool /*recalculateMipMaps*/) {
    const RenderTexture* active = RenderTexture::active();
    if (!active) {
        Debug::LogError("Texture2D.ReadPixels: no render texture is active; nothing was read");
        return;
    }
    const Texture2D& from = active->colorBuffer();
    // Corner and size are rounded down separately, so x 1.5 with width 2.5 reads columns 1 and 2.
    // A width or height below 1 copies nothing.
    const int x0 = static_cast<int>(std::floor(source.x));
    const int y0 = static_cast<int>(std::floor(source.y));
    const int w = static_cast<int>(std::floor(source.width));
    const int h = static_cast<int>(std::floor(source.height));
    for (int dy = 0; dy < h; ++dy) {
        const int sy = y0 + dy;
        const int ty = destY + dy;
        if (sy < 0 || sy >= from.height() || ty < 0 || ty >= height_) continue;
        for (int dx = 0; dx < w; ++dx) {
            const int sx = x0 + dx;
            const int tx = destX + dx;
            // GetPixel wraps reads outside the texture, so without the source test pixels from the
            // opposite edge would be copied. With source.x -2 and destX 0, two columns are skipped
            // and source column 0 lands at tx 2.
            if (sx < 0 || sx >= from.width() || tx < 0 || tx >= width_) continue;
            SetPixel(tx, ty, from.GetPixel(sx, sy));
        }
    }
}

} // namespace engine
