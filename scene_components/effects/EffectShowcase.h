// The effect showcase: rings of effects stacked one above the other, selected and turned from the
// keyboard, a label naming the selected ring, a background palette that rotates with the
// selection, a camera that follows the selection, a one-at-a-time cycler and two small helpers.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Gradient.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Text.h"

namespace lh {

class EffectCarousel : public engine::MonoBehaviour {
public:
    float radius = 40.f;
    float turnRate = 10.f;
    std::vector<engine::Transform*> items;
    int32_t itemCount = 0;
    int32_t currentItem = 0;
    float stepAngle = 0.f;
    float baseHeight = 0.f;
    engine::Quaternion targetRotation = engine::Quaternion::identity();

    void Start() override;
    void Update() override;
    // direction -1 or +1; a ring without items does not turn.
    void Turn(int32_t direction);
};

class EffectShowcase : public engine::MonoBehaviour {
public:
    static constexpr std::array<std::string_view, 4> colourProperties{"_Colour0", "_Colour1", "_Colour2", "_Colour3"};

    std::vector<EffectCarousel*> carousels; // bottom up
    engine::Text* label = nullptr;
    float spacing = 0.f;
    int32_t index = 0;
    engine::GameObject* background = nullptr;
    std::shared_ptr<engine::Material> backgroundMaterial;
    float colourBlendSpeed = 0.f;
    std::array<engine::Color, 4> palette{};
    std::array<engine::Color, 4> currentColours{};

    void Start() override;
    void Update() override;
    void HandleKeys();
    void Select(int32_t delta);
    void RefreshLabel();
    int32_t CurrentIndex() const { return index; }
};

// Shows the effects under it one at a time, each for an equal share of a round.
class EffectCycler : public engine::MonoBehaviour {
public:
    std::vector<engine::Transform*> items;
    float cycleInterval = 0.f;
    engine::GameObject* placeholder = nullptr;

    void Start() override;
    engine::Coroutine CycleRoutine();
};

// Rises and falls with the showcase's selection, from the frame after its start.
class ShowcaseCameraFollow : public engine::MonoBehaviour {
public:
    engine::Transform* followTarget = nullptr;
    EffectShowcase* showcase = nullptr;
    float followRate = 0.f;
    engine::Vector3 followOffset;
    engine::Vector3 followGoal;
    bool following = false;

    void Start() override;
    void Update() override;

private:
    engine::Coroutine BeginFollowing();
};

class LookAlongWorldZ : public engine::MonoBehaviour {
public:
    static constexpr engine::Vector3 lookDirection{0.f, 0.f, 1.f};
    void Update() override;
};

// Re-tints a sprite's own material from a gradient at start and every 0.6 seconds.
class RandomGradientTint : public engine::MonoBehaviour {
public:
    static constexpr std::string_view tintAmountProperty = "_TintAmount";
    static constexpr std::string_view tintBaseColourProperty = "_TintBaseColour";
    static constexpr std::string_view tintTextureProperty = "_TintTex";
    static constexpr std::array<std::string_view, 3> tintColourProperties{"_TintColourA", "_TintColourB",
                                                                          "_TintColourC"};

    engine::Gradient gradient;
    std::shared_ptr<engine::Material> tintMaterial;
    std::shared_ptr<engine::Texture> tintTexture;

    void Start() override;
    void Retint();
};

} // namespace lh
