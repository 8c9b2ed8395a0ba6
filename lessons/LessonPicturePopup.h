// The lesson popup with a picture of the current lesson: it also holds the hub music back while it
// shows.
#pragma once

#include "lessons/PopupPanel.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// The pictures of one section, by lesson number.
struct SectionPictureSet {
    std::vector<std::shared_ptr<engine::Sprite>> Pictures;
};

class LessonPicturePopup : public PopupPanel {
public:
    static constexpr std::string_view PictureMissingWarning =
        "LessonPicturePopup: no picture for section {0}, lesson {1}; the popup shows without one.";
    static constexpr std::string_view NoPositionWarning =
        "LessonPicturePopup: there is no lesson position to show a picture for.";

    engine::Ref<engine::Image> PictureImage;
    engine::Ref<engine::GameObject> PictureFrame;
    std::vector<SectionPictureSet> SectionPictures;

    void Awake() override;
    void Setup(const std::string& title, const std::string& body, std::shared_ptr<engine::Sprite> icon) override;
    void ShowPicture();
};

} // namespace lh
