// The two-body character model.
#include "core/AvatarAppearance.h"

#include "hub/player/FlightMode.h"
#include "platform/log/Debug.h"
#include "platform/tween/DOTween.h"

#include <string>

namespace lh {
namespace {

// One step forward or back, wrapping at both ends; an empty list stays at 0.
int32_t Step(int32_t index, bool forward, size_t count) {
    if (count == 0) return 0;
    const auto n = static_cast<int32_t>(count);
    // With a count of 3, forward from 2 gives 3 and wraps to 0, and back from 0 gives -1 and wraps
    // to 2.
    index += forward ? 1 : -1;
    if (index < 0) return n - 1;
    if (index >= n) return 0;
    return index;
}

} // namespace

void AccessoryGroup::SetActive(bool value) const {
    for (const auto& object : Objects)
        if (object) object->SetActive(value);
}

void AvatarAppearance::Awake() {
    BodyAnimator = GetComponent<engine::Animator>();
    if (engine::Animator* animator = BodyAnimator.get()) {
        // Both are read before SetBodyType below, because its Rebind clears them on the animator
        // and a later read would save null.
        boundAvatar_ = animator->avatar;
        boundController_ = animator->runtimeAnimatorController();
    }
    textureIndex_ = 0;
    IsDefaultBody = true;
    SetBodyTexture(DefaultTextures[0]);
    SetBodyType(true);
}

// Restarts the new body at its first variant, accessory group and texture. The index of the extra
// texture is left alone, since that list is shared by both bodies.
void AvatarAppearance::SetBodyType(bool isDefault) {
    variantIndex_ = 0;
    accessoryIndex_ = 0;
    IsDefaultBody = isDefault;
    // The lists must be switched before ShowVariant and SelectAccessory run, as both take their
    // range from them. What the old body showed is still held in CurrentVariant and
    // CurrentAccessory, so those calls hide it first.
    activeVariants_ = isDefault ? &DefaultVariants : &AlternateVariants;
    activeAccessories_ = isDefault ? &DefaultAccessories : &AlternateAccessories;
    engine::Transform* shown = (isDefault ? DefaultBody : AlternateBody).get();
    engine::Transform* hidden = (isDefault ? AlternateBody : DefaultBody).get();
    if (shown) {
        shown->SetAsFirstSibling();
        shown->gameObject()->SetActive(true);
    }
    if (hidden) hidden->gameObject()->SetActive(false);
    if (AlternateOnlyObject) AlternateOnlyObject->SetActive(!isDefault);
    if (DefaultOnlyObject) DefaultOnlyObject->SetActive(isDefault);

    // Needs IsDefaultBody to be set already, because it looks for the anchor under the body that
    // flag names.
    ParentFlightEffect();
    SetBodyTexture((isDefault ? DefaultTextures : AlternateTextures)[0]);

    ShowVariant(variantIndex_);
    SelectAccessory(accessoryIndex_);

    Rebind();
}

void AvatarAppearance::ParentFlightEffect() {
    FlightMode* flight = FlightMode::Instance.get();
    engine::Transform* body = (IsDefaultBody ? DefaultBody : AlternateBody).get();
    if (!flight || !body) return;
    engine::Transform* anchor = body->Find(BodyAnchorPath);
    if (!anchor) {
        engine::Debug::LogWarning("AvatarAppearance: the body " + body->gameObject()->name() + " has no " +
                                  std::string(BodyAnchorPath) + "; the flight effect stays where it is");
        return;
    }
    // Passing false keeps the local position and rotation, so the effect sits at the same offset
    // from the new body's anchor as from the old one.
    flight->transform()->SetParent(anchor, false);
}

// Takes the avatar and controller off the animator and puts them back after RebindDelay. The pair
// comes from the fields saved in Awake, not from the animator, which holds null while an earlier
// restore is still pending.
void AvatarAppearance::Rebind() {
    engine::Animator* animator = BodyAnimator.get();
    if (!animator) return;
    animator->avatar = nullptr;
    animator->setRuntimeAnimatorController(nullptr);
    // A switch while a restore is pending replaces it: one restore, after the last switch.
    if (pendingRebind_.IsActive()) pendingRebind_.Kill();
    // The callback holds this reference, not the raw pointer, so it can tell when the animator was
    // destroyed during the delay.
    engine::Ref<engine::Animator> held(animator);
    pendingRebind_ = engine::DOVirtual::DelayedCall(
                         RebindDelay,
                         [held, avatar = boundAvatar_, controller = boundController_] {
                             engine::Animator* a = held.get();
                             if (!a) return;
                             a->avatar = avatar;
                             a->setRuntimeAnimatorController(controller);
                             // Culling and update mode are set with each restore, so other values
                             // given to the animator do not outlast a body switch.
                             a->cullingMode = engine::AnimatorCullingMode::CullCompletely;
                             a->updateMode = engine::AnimatorUpdateMode::Normal;
                         },
                         true)
                         .SetLink(this);
}

// Changes the materials themselves, so whatever else is drawn with them changes too.
void AvatarAppearance::SetBodyTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    for (const auto& material : BodyMaterials)
        if (material) material->setMainTexture(texture);
}

void AvatarAppearance::CycleVariant(bool forward) {
    variantIndex_ = Step(variantIndex_, forward, activeVariants_->size());
    ShowVariant(variantIndex_);
}

void AvatarAppearance::ShowVariant(int index) {
    // The old variant is hidden before the index is checked, so a bad index leaves none showing.
    // An empty list returns without a warning, since a body may have no variants.
    if (CurrentVariant) CurrentVariant->SetActive(false);
    CurrentVariant = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= activeVariants_->size()) {
        if (!activeVariants_->empty())
            engine::Debug::LogWarning("AvatarAppearance: there is no variant " + std::to_string(index));
        return;
    }
    CurrentVariant = (*activeVariants_)[static_cast<size_t>(index)];
    if (CurrentVariant) CurrentVariant->SetActive(true);
}

void AvatarAppearance::CycleAccessory(bool forward) {
    accessoryIndex_ = Step(accessoryIndex_, forward, activeAccessories_->size());
    SelectAccessory(accessoryIndex_);
}

void AvatarAppearance::SelectAccessory(int index) {
    if (CurrentAccessory) CurrentAccessory->SetActive(false);
    CurrentAccessory.reset();
    if (index < 0 || static_cast<size_t>(index) >= activeAccessories_->size()) {
        if (!activeAccessories_->empty())
            engine::Debug::LogWarning("AvatarAppearance: there is no accessory group " + std::to_string(index));
        return;
    }
    // This is a copy of the group, but its references point to the same scene objects, so the next
    // call can hide them through it.
    CurrentAccessory = (*activeAccessories_)[static_cast<size_t>(index)];
    CurrentAccessory->SetActive(true);
}

void AvatarAppearance::CycleTexture(bool forward) {
    textureIndex_ = Step(textureIndex_, forward, ExtraTextures.size());
    if (ExtraMaterial && !ExtraTextures.empty())
        ExtraMaterial->setMainTexture(ExtraTextures[static_cast<size_t>(textureIndex_)]);
}

std::shared_ptr<engine::Texture2D> AvatarAppearance::GetTexture(int slot) const {
    const TextureSlots& textures = IsDefaultBody ? DefaultTextures : AlternateTextures;
    return textures[(slot == 1 || slot == 2) ? static_cast<size_t>(slot) : 0];
}

void AvatarAppearance::ApplyTextureSlot(int slot) { SetBodyTexture(GetTexture(slot)); }

void AvatarAppearance::HideExtras() {
    // Covers the active body only, and nothing in this class shows the extras again, so they stay
    // hidden through later body switches.
    for (const auto& object : IsDefaultBody ? DefaultExtras : AlternateExtras)
        if (object) object->SetActive(false);
}

} // namespace lh
