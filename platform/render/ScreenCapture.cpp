// Renders the main camera into a screen-sized target for the picture.
#include "platform/render/ScreenCapture.h"

#include <memory>

#include "platform/log/Debug.h"
#include "platform/prefs/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace engine {

// The camera gets a temporary target of the screen's current size for one render, then that
// target's colour buffer is encoded and written out.
bool ScreenCapture::CaptureScreenshot(const std::string& filename) {
    auto target = std::make_shared<RenderTexture>(Screen::width(), Screen::height());
    if (Camera* camera = Camera::main()) {
        // The camera's previous target is remembered and put back right after the render, so the
        // capture does not redirect its later frames.
        auto previous = camera->targetTexture();
        camera->setTargetTexture(target);
        camera->Render();
        camera->setTargetTexture(previous);
    }
    const std::vector<uint8_t> png = target->colorBuffer().EncodeToPNG();
    if (!File::WriteAllBytes(filename, png)) {
        Debug::LogError("ScreenCapture: could not write " + filename);
        return false;
    }
    return true;
}

} // namespace engine
