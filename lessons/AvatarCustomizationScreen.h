// The hub screen of toggles and arrow buttons that changes the avatar model's look; every control
// calls one operation of the model's AvatarAppearance and refreshes the number beside it.
#pragma once

#include "core/AvatarAppearance.h"
#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

#include <array>
#include <string_view>

namespace lh {

class AvatarCustomizationScreen : public engine::MonoBehaviour {
public:
    // {0}: the option's index + 1.
    static constexpr std::string_view AvatarOptionNumberFormat = "{0}";

    // Set by whoever opens the screen.
    engine::Action<> Done;
    engine::Ref<AvatarAppearance> Appearance;
    // Default body, alternate body.
    std::array<engine::Ref<engine::Toggle>, 2> BodyToggles;
    std::array<engine::Ref<engine::Toggle>, 3> TextureSlotToggles;
    engine::Ref<engine::Button> TextureNextButton;
    engine::Ref<engine::Button> TexturePreviousButton;
    engine::Ref<engine::Button> VariantNextButton;
    engine::Ref<engine::Button> VariantPreviousButton;
    engine::Ref<engine::Button> AccessoryNextButton;
    engine::Ref<engine::Button> AccessoryPreviousButton;
    engine::Ref<engine::TextLabel> TextureLabel;
    engine::Ref<engine::TextLabel> AccessoryLabel;
    engine::Ref<engine::TextLabel> VariantLabel;
    engine::Ref<engine::Button> DoneButton;

    void Start() override;

    void StepTexture(bool forward);
    void StepVariant(bool forward);
    void StepAccessory(bool forward);
    void SetBody(bool isDefault);
    void SetTextureSlot(int slot);

private:
    static void ShowNumber(engine::TextLabel* label, int index);
};

} // namespace lh
