// Swaps two images between their on and off sprites with the toggle on the same object, and tells
// the subclass the new state.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"

#include <memory>

namespace lh {

class ToggleSpriteSwap : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> FirstImage;
    engine::Ref<engine::Image> SecondImage;
    std::shared_ptr<engine::Sprite> FirstOnSprite;
    std::shared_ptr<engine::Sprite> SecondOnSprite;
    std::shared_ptr<engine::Sprite> FirstOffSprite;
    std::shared_ptr<engine::Sprite> SecondOffSprite;

    // Listens to the toggle; one already on shows the on sprites at once (off leaves the scene's).
    void Start() override;
    void OnValueChanged(bool on);

protected:
    virtual void OnToggled(bool on) = 0;

    engine::Ref<engine::Toggle> toggle_;

private:
    void Show(bool on);
};

} // namespace lh
