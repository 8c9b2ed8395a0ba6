// The camera thumbnail screen component.
#include "core/ThumbnailCapture.h"

#include "core/CameraSnapshot.h"
#include "platform/events/Action.h"
#include "platform/log/Debug.h"
#include "platform/runtime/Application.h"

namespace lh {

std::string ThumbnailCapture::FilePath() {
    return engine::Application::persistentDataPath() + std::string(ThumbnailFileName);
}

// A picture stored by an earlier run shows at once, as loading does not wait for a capture.
void ThumbnailCapture::Start() {
    engine::Debug::Log(ThumbnailStartLog);
    if (CaptureButton) CaptureButton->onClick.AddListener(engine::Action<>(this, &ThumbnailCapture::OnCaptureClicked));
    LoadThumbnail();
}

void ThumbnailCapture::OnCaptureClicked() {
    engine::Debug::Log(ThumbnailCaptureLog);
    // Capture comes before load because both use the same FilePath; the other way round, the image
    // would show the previous picture.
    CaptureThumbnail();
    LoadThumbnail();
}

void ThumbnailCapture::CaptureThumbnail() { CameraSnapshot::CaptureToFile(CaptureCamera.get(), FilePath()); }

void ThumbnailCapture::LoadThumbnail() {
    auto sprite = CameraSnapshot::LoadSprite(FilePath());
    if (sprite && Target) Target->sprite = sprite;
}

} // namespace lh
