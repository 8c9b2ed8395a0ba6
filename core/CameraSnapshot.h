// Takes a 256 x 256 picture with a dedicated camera into a PNG file, and loads such a file back as
// a sprite: the profile photo and the camera thumbnail both keep their pictures this way.
#pragma once

#include "platform/render/Camera.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace lh {

class CameraSnapshot {
public:
    static constexpr int Size = 256;
    static constexpr int DepthBits = 24;
    static constexpr float PixelsPerUnit = 100.f;

    // The camera's object is active only while it renders. The file is replaced atomically; a
    // failed write is logged and leaves the earlier picture. False when nothing was written.
    static bool CaptureToFile(engine::Camera* camera, const std::string& path);
    // The picture over the whole texture, pivot at the centre. None, and no log line, for a missing
    // or empty file; none with a warning for one that does not decode.
    static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
};

} // namespace lh
