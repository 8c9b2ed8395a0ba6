// The look of one option button of the option list screen: selected or not, its icon, its number.
#pragma once

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string_view>

namespace lh {

class OptionButtonView : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LabelFormat = "{0}";

    engine::Ref<engine::GameObject> UnselectedObject;
    // Also the icon.
    engine::Ref<engine::Image> SelectedImage;
    engine::Ref<engine::TextLabel> Label;

    void SetSelected(bool selected);
    void SetIcon(std::shared_ptr<engine::Sprite> sprite);
    void SetLabel(int number);
};

} // namespace lh
