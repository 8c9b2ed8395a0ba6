// A texture a camera renders into; headless, its colour buffer is a real CPU texture that can be
// read back and encoded.
#pragma once

#include <memory>

#include "platform/object/Object.h"
#include "platform/render/Texture2D.h"

namespace engine {

class RenderTexture : public Object {
public:
    RenderTexture(int width, int height, int depth = 24);

    int width() const { return colorBuffer_->width(); }
    int height() const { return colorBuffer_->height(); }
    int depth() const { return depth_; }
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
    bool created_ = false;
};

} // namespace engine
