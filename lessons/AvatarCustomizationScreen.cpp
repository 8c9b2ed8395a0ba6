// The avatar customisation screen's wiring.
#include "lessons/AvatarCustomizationScreen.h"

#include "platform/text/StringUtil.h"

namespace lh {
namespace {

// A button that isn't assigned is skipped, so a screen lacking one of the controls still gets the
// rest wired.
template <class F> void OnClick(engine::Button* button, const engine::Object* owner, F&& effect) {
    if (button) button->onClick.AddListener(engine::Action<>::Bound(owner, std::forward<F>(effect)));
}

// A toggle reports both of its changes. Without the test on the new value, switching one off would
// apply its choice as well. The effect is captured by copy because the listener outlives this
// call.
template <class F> void WhenOn(engine::Toggle* toggle, const engine::Object* owner, F effect) {
    if (!toggle) return;
    toggle->onValueChanged.AddListener(engine::Action<bool>::Bound(owner, [effect](bool on) {
        if (on) effect();
    }));
}

} // namespace

// Each run adds listeners on top of those already there, so a second run would make one click step
// twice.
void AvatarCustomizationScreen::Start() {
    WhenOn(BodyToggles[0].get(), this, [this] { SetBody(true); });
    WhenOn(BodyToggles[1].get(), this, [this] { SetBody(false); });
    // The slot is captured by value, which gives each handler its own number from 0 to 2. A
    // reference would outlive the loop variable.
    for (int slot = 0; slot < static_cast<int>(TextureSlotToggles.size()); ++slot)
        WhenOn(TextureSlotToggles[static_cast<size_t>(slot)].get(), this, [this, slot] { SetTextureSlot(slot); });
    OnClick(TextureNextButton.get(), this, [this] { StepTexture(true); });
    OnClick(TexturePreviousButton.get(), this, [this] { StepTexture(false); });
    OnClick(VariantNextButton.get(), this, [this] { StepVariant(true); });
    OnClick(VariantPreviousButton.get(), this, [this] { StepVariant(false); });
    OnClick(AccessoryNextButton.get(), this, [this] { StepAccessory(true); });
    OnClick(AccessoryPreviousButton.get(), this, [this] { StepAccessory(false); });
    // Done is tested at the click, not here, so whoever opens the screen may set it after Start.
    OnClick(DoneButton.get(), this, [this] {
        if (Done) Done();
    });
}

// Indices count from 0 and the label from 1: index 0 reads "1" and index 4 reads "5".
void AvatarCustomizationScreen::ShowNumber(engine::TextLabel* label, int index) {
    if (label) label->setText(engine::StringUtil::Format(AvatarOptionNumberFormat, index + 1));
}

// The index is read back after the step, so the label shows where the appearance ended up, not a
// number worked out here.
void AvatarCustomizationScreen::StepTexture(bool forward) {
    AvatarAppearance* appearance = Appearance.get();
    if (!appearance) return;
    appearance->CycleTexture(forward);
    ShowNumber(TextureLabel.get(), appearance->TextureIndex());
}

void AvatarCustomizationScreen::StepVariant(bool forward) {
    AvatarAppearance* appearance = Appearance.get();
    if (!appearance) return;
    appearance->CycleVariant(forward);
    ShowNumber(VariantLabel.get(), appearance->VariantIndex());
}

void AvatarCustomizationScreen::StepAccessory(bool forward) {
    AvatarAppearance* appearance = Appearance.get();
    if (!appearance) return;
    appearance->CycleAccessory(forward);
    ShowNumber(AccessoryLabel.get(), appearance->AccessoryIndex());
}

// The variant and accessory numbers are both read again, as either index may differ once the body
// type has changed.
void AvatarCustomizationScreen::SetBody(bool isDefault) {
    AvatarAppearance* appearance = Appearance.get();
    if (!appearance) return;
    appearance->SetBodyType(isDefault);
    ShowNumber(VariantLabel.get(), appearance->VariantIndex());
    ShowNumber(AccessoryLabel.get(), appearance->AccessoryIndex());
}

void AvatarCustomizationScreen::SetTextureSlot(int slot) {
    if (AvatarAppearance* appearance = Appearance.get()) appearance->ApplyTextureSlot(slot);
}

} // namespace lh
