// The object info panel's view of the chosen variant: its picture, its name and a button that
// clears the choice.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <memory>

namespace lh {

class SelectedVariantView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> Image;
    engine::Ref<engine::Button> RemoveButton;
    engine::Ref<engine::TextLabel> Label;
    std::shared_ptr<engine::Sprite> EmptySprite;
    std::shared_ptr<engine::Sprite> SetSprite;
    engine::Color EmptyColor{1.f, 1.f, 1.f, 0.f};
    engine::Color SetColor{1.f, 1.f, 1.f, 1.f};

    // The remove button only with a variant.
    void Show(const engine::GameObject* variant);
    // No variant on the selector the object info panel shows.
    void OnRemoveClicked();
};

} // namespace lh
