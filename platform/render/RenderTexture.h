// A texture a camera renders into; headless, its colour buffer is a real CPU texture that can be
// read back and encoded.
#pragma once

#include <memory>

#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"

namespace engine {

// The engine's numbers; Default is the platform's 32-bit colour format, ARGB32 here.
enum class RenderTextureFormat : int32_t { ARGB32 = 0, Default = 7 };

class RenderTexture : public Texture {
public:
    // The colour buffer keeps alpha, so a clear to a transparent colour reads back transparent.
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::Default);

    int width() const override { return colorBuffer_->width(); }
    int height() const override { return colorBuffer_->height(); }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    // The pixels the last render left.
    Texture2D& colorBuffer() { return *colorBuffer_; }
    const Texture2D& colorBuffer() const { return *colorBuffer_; }

    bool IsCreated() const { return created_; }
    bool Create() { return created_ = true; }
    void Release() { created_ = false; }

    // The target of pixel reads; null means the screen. Held weakly (null once destroyed) and
    // cleared at every runtime reset.
    static RenderTexture* active();
    static void setActive(RenderTexture* texture);

private:
    std::unique_ptr<Texture2D> colorBuffer_;
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
};

} // namespace engine
