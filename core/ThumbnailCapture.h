// A screen component that photographs a scene with its own camera into a stored 256 x 256 PNG and shows
// the stored picture on an image; a button takes a new one.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <string>
#include <string_view>

namespace lh {

class ThumbnailCapture : public engine::MonoBehaviour {
public:
    // Joined to the persistent data folder as it stands: it carries its own separator.
    static constexpr std::string_view ThumbnailFileName = "/thumbnail.png";
    static constexpr std::string_view ThumbnailStartLog = "Thumbnail capture ready.";
    static constexpr std::string_view ThumbnailCaptureLog = "Taking a new thumbnail.";

    engine::Ref<engine::Image> Target;
    engine::Ref<engine::Button> CaptureButton;
    // Its object is inactive except while it renders.
    engine::Ref<engine::Camera> CaptureCamera;

    static std::string FilePath();

    void Start() override;
    void OnCaptureClicked();
    void CaptureThumbnail();
    // Without a stored picture (or with one that does not decode) the image keeps what it shows.
    void LoadThumbnail();
};

} // namespace lh
