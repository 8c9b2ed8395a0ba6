// A character model with two interchangeable bodies: switches between them and, within the active
// body, steps through variants, accessory groups and skin textures. A body switch rebinds the
// animator so that the new skeleton animates.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Avatar.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/Tween.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lh {

// Objects shown and hidden together.
struct AccessoryGroup {
    std::vector<engine::Ref<engine::GameObject>> Objects;

    void SetActive(bool value) const;
};

class AvatarAppearance : public engine::MonoBehaviour {
public:
    // Below a body root: where the flight effect object hangs.
    static constexpr std::string_view BodyAnchorPath = "Root/Hips/Spine";
    // How long the animator stays unbound after a body switch (unscaled seconds).
    static constexpr float RebindDelay = 0.01f;

    using Objects = std::vector<engine::Ref<engine::GameObject>>;
    using TextureSlots = std::array<std::shared_ptr<engine::Texture2D>, 3>;

    engine::Ref<engine::Transform> AlternateBody;
    engine::Ref<engine::Transform> DefaultBody;
    engine::Ref<engine::GameObject> AlternateOnlyObject;
    engine::Ref<engine::GameObject> DefaultOnlyObject;
    Objects AlternateVariants;
    Objects DefaultVariants;
    Objects AlternateExtras;
    Objects DefaultExtras;
    std::vector<AccessoryGroup> AlternateAccessories;
    std::vector<AccessoryGroup> DefaultAccessories;
    TextureSlots DefaultTextures;
    TextureSlots AlternateTextures;
    std::vector<std::shared_ptr<engine::Material>> BodyMaterials;
    std::vector<std::shared_ptr<engine::Texture2D>> ExtraTextures;
    std::shared_ptr<engine::Material> ExtraMaterial;
    bool IsDefaultBody = true;
    engine::Ref<engine::GameObject> CurrentVariant;
    // None before the first group is shown.
    std::optional<AccessoryGroup> CurrentAccessory;
    engine::Ref<engine::Animator> BodyAnimator;

    int32_t VariantIndex() const { return variantIndex_; }
    int32_t AccessoryIndex() const { return accessoryIndex_; }
    int32_t TextureIndex() const { return textureIndex_; }

    void Awake() override;

    void SetBodyType(bool isDefault);
    void CycleVariant(bool forward);
    void CycleAccessory(bool forward);
    void CycleTexture(bool forward);
    // An index past the list shows nothing (a caller's error, logged).
    void ShowVariant(int index);
    void SelectAccessory(int index);
    void ApplyTextureSlot(int slot);
    // Slots 1 and 2 are the second and third of the active body's textures; anything else the first.
    std::shared_ptr<engine::Texture2D> GetTexture(int slot) const;
    void HideExtras();

private:
    Objects* activeVariants_ = &DefaultVariants;
    std::vector<AccessoryGroup>* activeAccessories_ = &DefaultAccessories;
    int32_t variantIndex_ = 0;
    int32_t accessoryIndex_ = 0;
    int32_t textureIndex_ = 0;
    // What the animator had when the model woke: every rebind puts back this pair.
    std::shared_ptr<engine::Avatar> boundAvatar_;
    std::shared_ptr<engine::AnimatorController> boundController_;
    engine::Tween pendingRebind_;

    void ParentFlightEffect();
    void SetBodyTexture(const std::shared_ptr<engine::Texture2D>& texture);
    void Rebind();
};

} // namespace lh
